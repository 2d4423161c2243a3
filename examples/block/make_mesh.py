#!/usr/bin/env python3
"""Writes block.msh and block.mod: a steel block cooled by air, radiation and a water pipe,
and warmed throughout by a weak induction heating.

The block is 0.3 m long (x), 0.1 m wide (y) and 0.1 m high (z), cut into
6 x 4 x 4 hexahedra.  Run `python3 make_mesh.py` in this directory to write
the two files again after a change.
"""

NX, NY, NZ = 6, 4, 4
LX, LY, LZ = 0.3, 0.1, 0.1
T_START = 100.0
POWER = 5000.0  # W/m3 of induction heating in every element


def node(i, j, k):
    return 1 + i * (NY + 1) * (NZ + 1) + j * (NZ + 1) + k


def element(i, j, k):
    return 1 + i * NY * NZ + j * NZ + k


def hexa(i, j, k):
    # Slots 1-4 on the face x = x(i+1), counter-clockwise seen from outside (+x);
    # slots 5-8 opposite them on the face x = x(i).  Faces: 1 z = z(k), 2 y = y(j+1),
    # 3 z = z(k+1), 4 y = y(j), 5 x = x(i+1), 6 x = x(i).
    far = [node(i + 1, j, k), node(i + 1, j + 1, k), node(i + 1, j + 1, k + 1), node(i + 1, j, k + 1)]
    near = [node(i, j, k), node(i, j + 1, k), node(i, j + 1, k + 1), node(i, j, k + 1)]
    return far + near


def elements_where(test):
    return [element(i, j, k) for i in range(NX) for j in range(NY) for k in range(NZ) if test(i, j, k)]


def number_lines(numbers, per_line=10):
    return [" ".join(str(n) for n in numbers[a:a + per_line]) for a in range(0, len(numbers), per_line)]


def write_mesh():
    numnp = (NX + 1) * (NY + 1) * (NZ + 1)
    lines = ["* Steel block with a cooling pipe: 6 x 4 x 4 hexahedra",
             "Block mesh",
             "NUMNP and three unused counts",
             f"{numnp} {NX * NY * NZ} 0 0",
             "Node cards",
             "N ID IDF X Y Z T CF"]
    for i in range(NX + 1):
        for j in range(NY + 1):
            for k in range(NZ + 1):
                x, y, z = LX * i / NX, LY * j / NY, LZ * k / NZ
                lines.append(f"{node(i, j, k)} 0 0 {x:.4f} {y:.4f} {z:.4f} {T_START:.1f} 1.0")
    lines += ["Element cards", "NEL I1 I2 I3 I4 I5 I6 I7 I8 MATNO IDH"]
    for i in range(NX):
        for j in range(NY):
            for k in range(NZ):
                slots = " ".join(str(n) for n in hexa(i, j, k))
                # Every element generates heat by time function 2.
                lines.append(f"{element(i, j, k)} {slots} 1 2")
    with open("block.msh", "w") as f:
        f.write("\n".join(lines) + "\n")


def surface(title, kind, face, film, ambient, elements):
    # Card 9.3.2.2-1: type, function a, function b, face, element count;
    # card 9.3.2.2-2: multipliers a and b; then the element list.
    return [title,
            "* type  function a  function b  face  elements",
            f"{kind} 1 1 {face} {len(elements)}",
            "* multiplier a  multiplier b (ambient temperature, C)",
            f"{film} {ambient}"] + number_lines(elements)


def write_model():
    pipe = [node(i, NY // 2, NZ // 2) for i in range(NX + 1)]
    top = elements_where(lambda i, j, k: k == NZ - 1)
    bottom = elements_where(lambda i, j, k: k == 0)
    start = elements_where(lambda i, j, k: i == 0)
    end = elements_where(lambda i, j, k: i == NX - 1)
    centre_top = node(NX // 2, NY // 2, NZ)
    corner = node(NX, NY, NZ)
    history_nodes = sorted([pipe[0], pipe[-1], centre_top, corner, node(NX // 2, 0, NZ // 2)])
    lines = [
        "Steel block: air, radiation, a cooling pipe and heating",
        "* 2.1  INCORE  renumber  IBATCH  IELTEMP  spare",
        "1 1 0 1 0",
        "* 3.1  NSTEP  NREFORM  MAXITER  spare  TOLER  IRANGE  INODCK  RELAX",
        "60 1 1 0 0.001 0 0 1.0",
        "* 3.2  ISCHEME  TETA",
        "0 1.0",
        "* 3.2.1  IDT  DT",
        "0 30.0",
        "* 5.1  number of elements",
        f"{NX * NY * NZ}",
        "* 5.2.1  number of materials",
        "1",
        "Steel",
        "* 5.2.2.2  M  MATFN  XCON  SPH  RO  HLAT(1..3): heating while the mean temperature",
        "* lies between -100 and 1000 C (always), reported every 300 s",
        "1 0 50.0 500.0 7800.0 -100.0 1000.0 300.0",
        "* 9.1.1  fluid sets",
        "1",
        "Cooling water",
        "* 9.1.2.2  J  FVOL  SPHL  ROL  HCL  DOL  PRL",
        "1 2.0E-6 4186.0 1000.0 500.0 0.01 0.031416",
        "* 9.2.1  pipes  IPIPOUT (1: pipe wall nodes report the water temperature)",
        "1 1",
        "Pipe along the block's axis",
        "* 9.2.2.2-1  IDP  MATP  IDFNP  NODP  FMP (inlet temperature 15 C)",
        f"1 1 1 {len(pipe)} 15.0",
    ] + number_lines(pipe) + [
        "* 9.3.1  convection surfaces",
        "4",
    ] + surface("Top: convection to air, h = 25 W/(m2 K), 20 C", 1, 3, 25.0, 20.0, top) \
      + surface("Bottom: radiation, emissivity 0.8 times 5.67E-8, 20 C", -1, 1, 4.536E-8, 20.0, bottom) \
      + surface("End x = 0: convection to air, h = 10 W/(m2 K), 20 C", 1, 6, 10.0, 20.0, start) \
      + surface("End x = 0.3: convection to air, h = 10 W/(m2 K), 20 C", 1, 5, 10.0, 20.0, end) + [
        "* 9.4.1  time functions, rows: 1 the loads' multipliers, 2 the heating (W/m3)",
        "2 2",
        f"0.0 1.0 {POWER}",
        f"1.0E9 1.0 {POWER}",
        "* 9.5.1  temperature functions, rows",
        "0 0",
        "* 10.1  history interval",
        "1",
        "* 10.2.1  history elements",
        "2",
        f"{element(NX // 2, NY // 2, 0)} {element(NX // 2, NY // 2, NZ - 1)}",
        "* 10.3.1  history nodes",
        f"{len(history_nodes)}",
        " ".join(str(n) for n in history_nodes),
        "* 10.4.1  output times",
        "5",
        "270.0 300.0 900.0 1770.0 1800.0",
    ]
    with open("block.mod", "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    write_mesh()
    write_model()
