#!/usr/bin/env python3
"""Writes freeze.msh and freeze.mod: a bar of wet soil that freezes from one end,
with a thermostat-controlled heater layer.

The bar is 0.2 m long (x) and 0.05 m by 0.05 m in section, cut into
40 hexahedra along x, 5 mm each: the freezing front and the heater are one-
dimensional, and the fine cut lets the front pass node by node.  Run `python3 make_mesh.py` in this directory to write
the two files again after a change.
"""

NX, NY, NZ = 40, 1, 1
LX, LY, LZ = 0.2, 0.05, 0.05
T_START = 5.0       # initial temperature of the soil, C
T_COLD = -10.0      # the end x = 0 is held at this temperature from the start
HEATER = range(25, 30)  # the element layers from x = 0.125 to 0.15 m are the heater
POWER = 8000.0          # W/m3 while the thermostat is on
NSTEP, DT = 2880, 15.0  # 12 hours
HISTORY = 4             # history records every minute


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


def write_mesh():
    numnp = (NX + 1) * (NY + 1) * (NZ + 1)
    lines = ["* Freezing soil bar with a heater layer: 40 hexahedra along x",
             "Freeze mesh",
             "NUMNP and three unused counts",
             f"{numnp} {NX * NY * NZ} 0 0",
             "Node cards",
             "N ID IDF X Y Z T CF"]
    for i in range(NX + 1):
        for j in range(NY + 1):
            for k in range(NZ + 1):
                x, y, z = LX * i / NX, LY * j / NY, LZ * k / NZ
                if i == 0:
                    # Prescribed: time function 1 (constant 1.0) times the multiplier.
                    lines.append(f"{node(i, j, k)} 1 1 {x:.4f} {y:.4f} {z:.4f} {T_COLD:.1f} {T_COLD:.1f}")
                else:
                    lines.append(f"{node(i, j, k)} 0 0 {x:.4f} {y:.4f} {z:.4f} {T_START:.1f} 1.0")
    lines += ["Element cards", "NEL I1 I2 I3 I4 I5 I6 I7 I8 MATNO IDH"]
    for i in range(NX):
        for j in range(NY):
            for k in range(NZ):
                slots = " ".join(str(n) for n in hexa(i, j, k))
                # The heater layer is material 2 and generates heat by time function 2.
                material, idh = (2, 2) if i in HEATER else (1, 0)
                lines.append(f"{element(i, j, k)} {slots} {material} {idh}")
    with open("freeze.msh", "w") as f:
        f.write("\n".join(lines) + "\n")


def write_model():
    # Nodes on the edge y = z = 0 at x = 0.025, 0.05, 0.1, 0.125 (the heater's
    # near side), 0.15 (its far side) and 0.2 m (the far end).
    history_nodes = [node(i, 0, 0) for i in (5, 10, 20, HEATER[0], HEATER[-1] + 1, NX)]
    history_elements = [element(0, 0, 0), element(10, 0, 0), element(HEATER[2], 0, 0), element(NX - 1, 0, 0)]
    lines = [
        "Wet soil bar freezing from one end, with a heater layer",
        "* 2.1  INCORE  renumber  IBATCH  IELTEMP  spare",
        "1 1 0 1 0",
        "* 3.1  NSTEP  NREFORM  MAXITER  spare  TOLER  IRANGE  INODCK  RELAX",
        f"{NSTEP} 1 1 0 0.001 0 0 1.0",
        "* 3.2  ISCHEME  TETA",
        "0 1.0",
        "* 3.2.1  IDT  DT",
        f"0 {DT}",
        "* 5.1  number of elements",
        f"{NX * NY * NZ}",
        "* 5.2.1  number of materials",
        "2",
        "Wet soil: temperature function 1, freezes at 0 C, latent heat 5.0E7 J/m3",
        "* 5.2.2.2  M  MATFN  XCON  SPH  RO  HLAT(1..3)",
        "1 1 1.5 1000.0 2500.0 0.0 0.0 5.0E7",
        "Heater layer: generates while its mean temperature is between -100 and 2 C",
        "* 5.2.2.2  M  MATFN  XCON  SPH  RO  HLAT(1..3) (HLAT(3): report interval, s)",
        "2 0 1.5 1000.0 2500.0 -100.0 2.0 1800.0",
        "* 9.1.1  fluid sets",
        "0",
        "* 9.2.1  pipes",
        "0",
        "* 9.3.1  convection surfaces",
        "0",
        "* 9.4.1  time functions, rows: 1 the cold end (x -10 C), 2 the heater (W/m3)",
        "2 2",
        f"0.0 1.0 {POWER}",
        f"1.0E9 1.0 {POWER}",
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
        "* 10.4.1  output times",
        "5",
        "3600.0 7200.0 14400.0 28800.0 43200.0",
    ]
    with open("freeze.mod", "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    write_mesh()
    write_model()
