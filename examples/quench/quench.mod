Steel cylinder quenched in water, axisymmetric
* 2.1  IPLANE (0: axisymmetric)  (not used)  IBATCH  IELTEMP  (not used)
0 0 0 0 0
* 3.1  NSTEP  NREFORM  MAXITER  (not used)  TOLER  IRANGE  INODCK  RELAX
300 1 1 0 0.001 0 0 1.0
* 3.2  ISCHEME (0: two-level)  TETA (not used)
0 1.0
* 3.2.1  IDT (0: constant step)  DT (s)
0 2.0
* 4.1  number of node cards
42
* 4.2  scale factor (the mesh is in metres)  x offset
1.0 0.0
* 5.1  number of elements
20
* 5.2.1  number of materials
1
Steel
* 5.2.2.2  M  MATFN  XCON W/(m K)  SPH J/(kg K)  RO kg/m3  HLAT(1..3) (no heating, no phase change)
1 0 45.0 460.0 7800.0 0.0 0.0 0.0
* 9.1.1  pipe fluid sets
0
* 9.2.1  pipes
0
* 9.3.1  boundary node chains
1
Outer surface: water, h = 1000 W/(m2 K), 20 C
* 9.3.2.2-1  type (1: convection)  function a  function b  nodes  h W/(m2 K)  water C
1 1 1 2 1000.0 20.0
21 42
* 9.4.1  time functions  rows: function 1 is 1.0 at all times
1 2
0.0 1.0
1.0E9 1.0
* 9.5.1  temperature functions  rows
0 0
* 10.1  history interval (steps)
1
* 10.2.1  history elements: at the axis, at the surface
2
1 20
* 10.3.1  history nodes: the axis, the surface
2
1 21
* 10.4.1  output times (s)
4
60.0 120.0 300.0 600.0
