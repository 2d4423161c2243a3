#!/usr/bin/env python3
"""Writes frost.msh and frost.mod: the ground under a round cold store, for the
2D edition in its axisymmetric mode.

x is the radius from the store's axis, y the height above the ground surface
(negative below it).  The store's floor, a disc of radius 10 m, holds the
ground under it at -15 C for 30 days; then the store is emptied and its
floor warms to +5 C in a day and stays there for 30 more days.  Beyond the
store the ground surface meets the air (5 C).  The model reaches 20 m out and
10 m down, both far edges insulated.  Depth cells are 0.1 m down to 3 m,
where the frost goes, and grow below; radius cells are 1 m under the store,
where the ground freezes as a column, 0.1 m from a metre inside its edge to
a metre beyond it, where the floor's cold meets the air's warmth (a long
cell there would over- and undershoot next to that jump), and grow beyond.  Run `python3 make_mesh.py` in this
directory to write the two files again after a change.
"""

RADII = ([float(r) for r in range(0, 10)] + [round(9.0 + 0.1 * k, 1) for k in range(1, 21)]
         + [11.5, 12.0, 14.0, 16.0, 18.0, 20.0])
DEPTHS = [round(0.1 * k, 1) for k in range(0, 31)] + [3.25, 3.75, 4.5, 5.5, 7.0, 8.5, 10.0]
STORE_RADIUS = 10.0
T_START = 5.0       # ground, C
T_FLOOR = -15.0     # the store's floor while it is cold (time function 1 times this)
AIR_H, AIR_T = 10.0, 5.0
DAY = 86400.0
NSTEP, DT = 1440, 3600.0   # 60 days in steps of an hour
HISTORY = 24               # history records every day

NR, NY = len(RADII) - 1, len(DEPTHS) - 1


def node(i, j):
    """Node at radius RADII[i] and depth DEPTHS[j]."""
    return 1 + i * (NY + 1) + j


def element(i, j):
    return 1 + i * NY + j


def quad(i, j):
    # Counter-clockwise from the upper outer corner: 1 (outer, upper),
    # 2 (inner, upper), 3 (inner, lower), 4 (outer, lower).  The solver takes
    # the frost depth from the fourth corner of each frozen element, so the
    # fourth corner is the element's lower one.
    return node(i + 1, j), node(i, j), node(i, j + 1), node(i + 1, j + 1)


def write_mesh():
    lines = ["* Ground under a round cold store: axisymmetric, x the radius, y the height",
             "Frost mesh",
             "Mesh header: four counts (the 2D model file gives the node count, card 4.1)",
             f"{(NR + 1) * (NY + 1)} {NR * NY} 0 0",
             "Node cards",
             "N ID IDF X Y T CF"]
    for i in range(NR + 1):
        for j in range(NY + 1):
            r, y = RADII[i], -DEPTHS[j] if DEPTHS[j] > 0.0 else 0.0
            if j == 0 and r <= STORE_RADIUS:
                # Under the store's floor: time function 1 times -15 C.
                lines.append(f"{node(i, j)} 1 1 {r:.2f} {y:.2f} {T_FLOOR:.1f} {T_FLOOR:.1f}")
            else:
                lines.append(f"{node(i, j)} 0 0 {r:.2f} {y:.2f} {T_START:.1f} 1.0")
    lines += ["Element cards", "NEL I J K L MATNO IDH"]
    for i in range(NR):
        for j in range(NY):
            lines.append(f"{element(i, j)} {' '.join(str(n) for n in quad(i, j))} 1 0")
    with open("frost.msh", "w") as f:
        f.write("\n".join(lines) + "\n")


def write_model():
    open_ground = [node(i, 0) for i in range(NR + 1) if RADII[i] >= STORE_RADIUS]
    # On the axis at depths 0.5, 1, 1.5, 2 and 3 m; under the store's edge at 1 m.
    axis = [DEPTHS.index(d) for d in (0.5, 1.0, 1.5, 2.0, 3.0)]
    history_nodes = [node(0, j) for j in axis] + [node(RADII.index(STORE_RADIUS), DEPTHS.index(1.0))]
    # The elements at the axis from 0.4 to 0.5, 0.9 to 1, 1.4 to 1.5 and 1.9 to 2 m deep.
    history_elements = [element(0, j) for j in (4, 9, 14, 19)]
    lines = [
        "Ground freezing under a round cold store, then thawing",
        "* 2.1  IPLANE (0 axisymmetric)  renumber  IBATCH  IELTEMP  spare",
        "0 1 0 0 0",
        "* 3.1  NSTEP  NREFORM  MAXITER  spare  TOLER  IRANGE  INODCK  RELAX",
        f"{NSTEP} 1 1 0 0.001 0 0 1.0",
        "* 3.2  ISCHEME  TETA",
        "0 1.0",
        "* 3.2.1  IDT  DT",
        f"0 {DT}",
        "* 4.1  number of node cards",
        f"{(NR + 1) * (NY + 1)}",
        "* 4.2  scale factor  x-offset",
        "1.0 0.0",
        "* 5.1  number of elements",
        f"{NR * NY}",
        "* 5.2.1  number of materials",
        "1",
        "Wet soil: temperature function 1, freezes at 0 C, latent heat 5.0E7 J/m3",
        "* 5.2.2.2  M  MATFN  XCON  SPH  RO  HLAT(1..3)",
        "1 1 1.5 1000.0 2500.0 0.0 0.0 5.0E7",
        "* 9.1.1  fluid sets",
        "0",
        "* 9.2.1  pipes",
        "0",
        "* 9.3.1  boundary node chains",
        "1",
        "Ground surface beyond the store: air at 5 C",
        "* 9.3.2.2-1  type (1 convection)  function a  function b  nodes  h  air temperature",
        f"1 2 2 {len(open_ground)} {AIR_H} {AIR_T}",
        " ".join(str(n) for n in open_ground),
        "* 9.4.1  time functions, rows: 1 the store's floor (x -15 C), 2 constant 1",
        "2 4",
        "0.0 1.0 1.0",
        f"{30 * DAY:.1f} 1.0 1.0",
        f"{31 * DAY:.1f} -0.3333333 1.0",
        "1.0E9 -0.3333333 1.0",
        "* 9.5.1  temperature functions, rows",
        "1 4",
        "* T  conductivity  volumetric heat capacity (frozen below -0.5 C, thawed above 0 C)",
        "-100.0 2.0 1.8E6",
        "-0.5 2.0 1.8E6",
        "0.0 1.5 2.5E6",
        "100.0 1.5 2.5E6",
        "* 10.1  history interval",
        f"{HISTORY}",
        "* 10.2.1  history elements",
        f"{len(history_elements)}",
        " ".join(str(n) for n in history_elements),
        "* 10.3.1  history nodes",
        f"{len(history_nodes)}",
        " ".join(str(n) for n in history_nodes),
        "* 10.4.1  output times: 10, 20, 30, 40, 50 and 60 days",
        "6",
        " ".join(f"{k * 10 * DAY:.1f}" for k in range(1, 7)),
    ]
    with open("frost.mod", "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    write_mesh()
    write_model()
