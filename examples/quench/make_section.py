#!/usr/bin/env python3
"""Writes the mesh file of a 2D section cut into quadrilaterals or triangles,
and the node chain of each of its four edges, for the 2D edition.

    python3 make_section.py NAME plane LX LY NX NY [T0] [--triangles]
    python3 make_section.py NAME axisymmetric RI RO LY NR NY [T0] [--triangles]

plane: a rectangle LX x LY (metres) from the origin, x to the right and y
upwards, for a plane model (card 2.1, IPLANE 1): the cross-section of a body
that runs on unchanged in z.
axisymmetric: the section of a disc (RI = 0, a solid cylinder) or of a ring
(RI > 0, a tube) between the radii RI and RO and the heights 0 and LY, for an
axisymmetric model (IPLANE 0): x is the radius, y runs along the axis.

The section is cut into NX x NY (NR x NY) equal cells, each one
quadrilateral, or two triangles with --triangles (each cell halved along
the diagonal from its lower left to its upper right corner).  Every node is
free and starts at T0 (default 0); every element is of material 1 without
heat generation.  The files:

NAME.msh    the header, the node cards (N ID IDF X Y T CF) and the element
            cards (NEL I J K L MATNO IDH, L = 0 for a triangle); card 4.1 of
            the model file takes the node count, card 5.1 the element count,
            and card 4.2 the scale 1.0 and offset 0.0 (the mesh is in metres);
NAME.chains the nodes of each edge in order along it, counter-clockwise
            round the section (bottom, right or outer, top, left or inner),
            with their count: paste a chain under its card 9.3.2.2-1, whose
            fourth field is that count.  An edge without a chain is
            insulated; the axis of a disc needs none.

Numbering: node (i, j) at (x_i, y_j) is 1 + i + (NX+1) j; the cell (i, j) is
element 1 + i + NX j, or elements 1 + 2 (i + NX j) and 2 + 2 (i + NX j) with
--triangles.  Corners run counter-clockwise; a quadrilateral's fourth corner
L is the lower left one (the frost depth is taken from it).
"""
import sys


def chain_lines(name, nodes):
    """A chain as NAME.chains lists it: a comment, then ten nodes a line."""
    lines = [f"* {name}: {len(nodes)} nodes"]
    lines += [" ".join(str(n) for n in nodes[a:a + 10]) for a in range(0, len(nodes), 10)]
    return lines


def main(argv):
    args = [a for a in argv[1:] if a != "--triangles"]
    triangles = len(args) < len(argv) - 1
    if len(args) < 2 or args[1] not in ("plane", "axisymmetric"):
        sys.exit(__doc__)
    name, kind = args[0], args[1]
    sizes = 2 if kind == "plane" else 3
    if len(args) not in (sizes + 4, sizes + 5):
        sys.exit(__doc__)
    if kind == "plane":
        x0, x1, ly = 0.0, float(args[2]), float(args[3])
    else:
        x0, x1, ly = float(args[2]), float(args[3]), float(args[4])
    nx, ny = int(args[sizes + 2]), int(args[sizes + 3])
    t0 = float(args[sizes + 4]) if len(args) == sizes + 5 else 0.0
    if not (0.0 <= x0 < x1 and ly > 0.0 and nx >= 1 and ny >= 1):
        sys.exit("make_section.py: the section needs 0 <= RI < RO (or LX > 0), LY > 0 and at least one cell each way")

    def node(i, j):
        return 1 + i + (nx + 1) * j

    numnp = (nx + 1) * (ny + 1)
    cells = []
    for j in range(ny):
        for i in range(nx):
            lower_left, lower_right = node(i, j), node(i + 1, j)
            upper_right, upper_left = node(i + 1, j + 1), node(i, j + 1)
            if triangles:
                cells.append((lower_left, lower_right, upper_right, 0))
                cells.append((lower_left, upper_right, upper_left, 0))
            else:
                cells.append((lower_right, upper_right, upper_left, lower_left))
    form = "triangles" if triangles else "quadrilaterals"
    if kind == "plane":
        what = f"rectangle {x1:g} x {ly:g} m (plane)"
    else:
        what = f"{'ring' if x0 > 0.0 else 'disc'} section, radius {x0:g} to {x1:g} m, height {ly:g} m (axisymmetric)"
    lines = [f"* {name}: {what}, {nx} x {ny} cells, {len(cells)} {form}",
             f"{name} mesh",
             "Mesh header: four counts (the model file gives the node count, card 4.1, and the element count, card 5.1)",
             f"{numnp} {len(cells)} 0 0",
             "Node cards",
             "N ID IDF X Y T CF"]
    for j in range(ny + 1):
        for i in range(nx + 1):
            x, y = x0 + (x1 - x0) * i / nx, ly * j / ny
            lines.append(f"{node(i, j)} 0 0 {x:.6g} {y:.6g} {t0:g} 1.0")
    lines += ["Element cards", "NEL I J K L MATNO IDH"]
    lines += [f"{n} {a} {b} {c} {d} 1 0" for n, (a, b, c, d) in enumerate(cells, start=1)]
    with open(f"{name}.msh", "w") as f:
        f.write("\n".join(lines) + "\n")

    if kind == "plane":
        sides = ["bottom y = 0", f"right x = {x1:g}", f"top y = {ly:g}", "left x = 0"]
    else:
        sides = ["bottom y = 0", f"outer surface r = {x1:g}", f"top y = {ly:g}",
                 f"inner surface r = {x0:g}" if x0 > 0.0 else "axis r = 0 (needs no chain: no heat crosses it)"]
    edges = [[node(i, 0) for i in range(nx + 1)],
             [node(nx, j) for j in range(ny + 1)],
             [node(i, ny) for i in range(nx, -1, -1)],
             [node(0, j) for j in range(ny, -1, -1)]]
    chains = []
    for side, nodes in zip(sides, edges):
        chains += chain_lines(side, nodes)
    with open(f"{name}.chains", "w") as f:
        f.write("\n".join(chains) + "\n")
    print(f"{name}.msh: {numnp} nodes (card 4.1), {len(cells)} {form} (card 5.1); "
          f"{name}.chains: the node chains of the four edges")


if __name__ == "__main__":
    main(sys.argv)
