#!/usr/bin/env python3
"""Writes wall.msh and wall.mod: the cross-section of an outside wall with a
heating layer, for the 2D edition in its plane mode.

The wall runs from its inner face at x = 0 to its outer face at x = 300 mm:
200 mm of concrete, then 100 mm of insulation.  A strip 100 mm high (y) is
modelled, its top and bottom edges insulated, as a cut through a wall that
goes on above and below.  Coordinates are written in millimetres; card 4.2
scales them to metres.  The concrete is cut into quadrilaterals 10 mm wide,
the insulation into triangles (each 20 mm cell halved along a diagonal), so
that the example shows both element forms.  Run `python3 make_mesh.py` in
this directory to write the two files again after a change.
"""

CONCRETE, INSULATION = 200.0, 100.0   # layer thicknesses, mm
NC, NI = 20, 5                        # cells across each layer
HEIGHT, NY = 100.0, 2                 # strip height, mm, and cells along y
HEATING = (2,)                        # concrete cell columns of the heating layer (x = 20 to 30 mm)
SCALE = 0.001                         # mm to m (card 4.2)
T_START = 10.0                        # C
POWER = 10000.0                       # W/m3 in the 10 mm heating layer: 100 W per m2 of wall
INSIDE_H, INSIDE_T = 8.0, 20.0        # room air: film coefficient W/(m2 K), temperature C
OUTSIDE_H, OUTSIDE_T = 25.0, -10.0    # outside air
EMISSIVITY, SKY_T = 0.9, -20.0        # outer face radiating to the night sky
NSTEP, DT = 288, 600.0                # 48 hours
HISTORY = 6                           # history records every hour

NX = NC + NI


def x_of(i):
    if i <= NC:
        return CONCRETE * i / NC
    return CONCRETE + INSULATION * (i - NC) / NI


def node(i, j):
    return 1 + i * (NY + 1) + j


def elements():
    """Element cards (corners counter-clockwise, 0 as the fourth corner of a
    triangle), material and heat-generation function."""
    cards = []
    for i in range(NX):
        for j in range(NY):
            a, b, c, d = node(i, j), node(i + 1, j), node(i + 1, j + 1), node(i, j + 1)
            if i < NC:
                material, idh = (2, 2) if i in HEATING else (1, 0)
                cards.append((a, b, c, d, material, idh))
            else:
                cards.append((a, b, c, 0, 3, 0))
                cards.append((a, c, d, 0, 3, 0))
    return cards


def write_mesh():
    lines = ["* Outside wall with a heating layer: concrete quadrilaterals, insulation triangles (mm)",
             "Wall mesh",
             "Mesh header: four counts (the 2D model file gives the node count, card 4.1)",
             f"{(NX + 1) * (NY + 1)} {len(elements())} 0 0",
             "Node cards",
             "N ID IDF X Y T CF"]
    for i in range(NX + 1):
        for j in range(NY + 1):
            lines.append(f"{node(i, j)} 0 0 {x_of(i):.1f} {HEIGHT * j / NY:.1f} {T_START:.1f} 1.0")
    lines += ["Element cards", "NEL I J K L MATNO IDH"]
    for number, (a, b, c, d, material, idh) in enumerate(elements(), start=1):
        lines.append(f"{number} {a} {b} {c} {d} {material} {idh}")
    with open("wall.msh", "w") as f:
        f.write("\n".join(lines) + "\n")


def chain(nodes):
    return " ".join(str(n) for n in nodes)


def write_model():
    inner = [node(0, j) for j in range(NY + 1)]
    outer = [node(NX, j) for j in range(NY + 1)]
    # History nodes on the bottom edge: the inner face, the heating layer's two
    # faces, the concrete's outer face and the wall's outer face; history
    # elements: the first concrete cell, the heating layer, the last concrete
    # cell and the last insulation triangle.
    history_nodes = [node(i, 0) for i in (0, HEATING[0], HEATING[0] + 1, NC, NX)]
    history_elements = [1, 1 + NY * HEATING[0], 1 + NY * (NC - 1), len(elements())]
    lines = [
        "Outside wall heated from a layer in its concrete, cold night outside",
        "* 2.1  IPLANE (1 plane)  renumber  IBATCH  IELTEMP  spare",
        "1 1 0 1 0",
        "* 3.1  NSTEP  NREFORM  MAXITER  spare  TOLER  IRANGE  INODCK  RELAX",
        f"{NSTEP} 1 1 0 0.001 0 0 1.0",
        "* 3.2  ISCHEME  TETA",
        "0 1.0",
        "* 3.2.1  IDT  DT",
        f"0 {DT}",
        "* 4.1  number of node cards",
        f"{(NX + 1) * (NY + 1)}",
        "* 4.2  scale factor (the mesh is in mm)  x-offset",
        f"{SCALE} 0.0",
        "* 5.1  number of elements",
        f"{len(elements())}",
        "* 5.2.1  number of materials",
        "3",
        "Concrete",
        "* 5.2.2.2  M  MATFN  XCON  SPH  RO  HLAT(1..3)",
        "1 0 1.8 900.0 2400.0 0.0 0.0 0.0",
        "Heating layer: concrete generating heat while its mean temperature is between -100 and 100 C",
        "* 5.2.2.2  M  MATFN  XCON  SPH  RO  HLAT(1..3) (HLAT(3): report interval, s)",
        "2 0 1.8 900.0 2400.0 -100.0 100.0 3600.0",
        "Mineral wool",
        "* 5.2.2.2  M  MATFN  XCON  SPH  RO  HLAT(1..3)",
        "3 0 0.04 1400.0 30.0 0.0 0.0 0.0",
        "* 9.1.1  fluid sets",
        "0",
        "* 9.2.1  pipes",
        "0",
        "* 9.3.1  boundary node chains",
        "3",
        "Inner face: room air",
        "* 9.3.2.2-1  type (1 convection)  function a  function b  nodes  h  air temperature",
        f"1 1 1 {len(inner)} {INSIDE_H} {INSIDE_T}",
        chain(inner),
        "Outer face: outside air",
        "* 9.3.2.2-1  type (1 convection)  function a  function b  nodes  h  air temperature",
        f"1 1 1 {len(outer)} {OUTSIDE_H} {OUTSIDE_T}",
        chain(outer),
        "Outer face: radiation to the night sky",
        "* 9.3.2.2-1  type (-1 radiation)  function a  function b  nodes  emissivity x 5.67E-8  sky temperature",
        f"-1 1 1 {len(outer)} {EMISSIVITY * 5.67e-8:.5E} {SKY_T}",
        chain(outer),
        "* 9.4.1  time functions, rows: 1 constant 1, 2 the heating layer (W/m3)",
        "2 2",
        f"0.0 1.0 {POWER}",
        f"1.0E9 1.0 {POWER}",
        "* 9.5.1  temperature functions, rows",
        "0 0",
        "* 10.1  history interval",
        f"{HISTORY}",
        "* 10.2.1  history elements",
        f"{len(history_elements)}",
        " ".join(str(n) for n in history_elements),
        "* 10.3.1  history nodes",
        f"{len(history_nodes)}",
        " ".join(str(n) for n in history_nodes),
        "* 10.4.1  output times",
        "4",
        "21600.0 43200.0 86400.0 172800.0",
    ]
    with open("wall.mod", "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    write_mesh()
    write_model()
