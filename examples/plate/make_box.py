#!/usr/bin/env python3
"""Writes the mesh file of a box cut into hexahedra, and a list of the
elements on each of its six outer faces with the face number they carry.

    python3 make_box.py NAME LX LY LZ NX NY NZ [T0]

makes NAME.msh, a box of LX x LY x LZ (metres) from the origin, cut into
NX x NY x NZ equal hexahedra, every node starting at T0 (default 0), all
elements of material 1 without heat generation; and NAME.faces, which for
each outer face of the box (xmin, xmax, ymin, ymax, zmin, zmax) gives the
face number and the element list to copy under a card 9.3.2.2-1.

Numbering: node (i, j, k) at (x_i, y_j, z_k) is 1 + i + (NX+1) j +
(NX+1)(NY+1) k; element (i, j, k) is 1 + i + NX j + NX NY k.  Slots 1-4 are
the element's corners at z_(k+1), counter-clockwise seen from above
(+z), slots 5-8 the corners below them at z_k.  Faces of every element:
1 y = y_(j+1), 2 x = x_i, 3 y = y_j, 4 x = x_(i+1), 5 z = z_(k+1), 6 z = z_k.
"""
import sys

FACE_OF_SIDE = {"xmin": 2, "xmax": 4, "ymin": 3, "ymax": 1, "zmin": 6, "zmax": 5}


def main(argv):
    if len(argv) not in (8, 9):
        sys.exit(__doc__)
    name = argv[1]
    lx, ly, lz = (float(v) for v in argv[2:5])
    nx, ny, nz = (int(v) for v in argv[5:8])
    t0 = float(argv[8]) if len(argv) == 9 else 0.0

    def node(i, j, k):
        return 1 + i + (nx + 1) * j + (nx + 1) * (ny + 1) * k

    def element(i, j, k):
        return 1 + i + nx * j + nx * ny * k

    numnp = (nx + 1) * (ny + 1) * (nz + 1)
    lines = [f"* {name}: box {lx} x {ly} x {lz} m, {nx} x {ny} x {nz} hexahedra",
             "Mesh header: NUMNP and three counts that are not used",
             "NUMNP  NCONT  0  0",
             f"{numnp} {nx * ny * nz} 0 0",
             "Node cards",
             "N  ID  IDF  X  Y  Z  T  CF"]
    for k in range(nz + 1):
        for j in range(ny + 1):
            for i in range(nx + 1):
                x, y, z = lx * i / nx, ly * j / ny, lz * k / nz
                lines.append(f"{node(i, j, k)} 0 0 {x:.6g} {y:.6g} {z:.6g} {t0:g} 1.0")
    lines += ["Element cards", "NEL  I1 I2 I3 I4 I5 I6 I7 I8  MATNO  IDH"]
    for k in range(nz):
        for j in range(ny):
            for i in range(nx):
                top = [node(i + 1, j + 1, k + 1), node(i, j + 1, k + 1), node(i, j, k + 1), node(i + 1, j, k + 1)]
                bottom = [node(i + 1, j + 1, k), node(i, j + 1, k), node(i, j, k), node(i + 1, j, k)]
                lines.append(f"{element(i, j, k)} " + " ".join(str(n) for n in top + bottom) + " 1 0")
    with open(f"{name}.msh", "w") as f:
        f.write("\n".join(lines) + "\n")

    on_side = {
        "xmin": [element(0, j, k) for k in range(nz) for j in range(ny)],
        "xmax": [element(nx - 1, j, k) for k in range(nz) for j in range(ny)],
        "ymin": [element(i, 0, k) for k in range(nz) for i in range(nx)],
        "ymax": [element(i, ny - 1, k) for k in range(nz) for i in range(nx)],
        "zmin": [element(i, j, 0) for j in range(ny) for i in range(nx)],
        "zmax": [element(i, j, nz - 1) for j in range(ny) for i in range(nx)],
    }
    faces = []
    for side, elements in on_side.items():
        faces.append(f"* {side}: face {FACE_OF_SIDE[side]}, {len(elements)} elements")
        faces += [" ".join(str(e) for e in elements[a:a + 10]) for a in range(0, len(elements), 10)]
    with open(f"{name}.faces", "w") as f:
        f.write("\n".join(faces) + "\n")
    print(f"{name}.msh: {numnp} nodes, {nx * ny * nz} elements; {name}.faces: the six outer faces")


if __name__ == "__main__":
    main(sys.argv)
