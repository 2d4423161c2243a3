Aluminium plate heated below, cooled by air above
* 2.1  INCORE  (not used)  IBATCH  IELTEMP  (not used)
1 0 0 0 0
* 3.1  NSTEP  NREFORM  MAXITER  (not used)  TOLER  IRANGE  INODCK  RELAX
60 1 1 0 0.001 0 0 1.0
* 3.2  ISCHEME (0: two-level)  TETA (not used)
0 1.0
* 3.2.1  IDT (0: constant step)  DT (s)
0 60.0
* 5.1  number of elements
32
* 5.2.1  number of materials
1
Aluminium
* 5.2.2.2  M  MATFN  XCON W/(m K)  SPH J/(kg K)  RO kg/m3  HLAT(1..3) (no heating, no phase change)
1 0 200.0 900.0 2700.0 0.0 0.0 0.0
* 9.1.1  pipe fluid sets
0
* 9.2.1  pipes
0
* 9.3.1  surface groups
2
Underside: heat flux 1000 W/m2 into the plate
* 9.3.2.2-1  type (0: flux)  function a  function b  face  elements
0 1 1 6 4
* 9.3.2.2-2  multiplier a (W/m2)  multiplier b (not used)
1000.0 0.0
1 2 3 4
Top: convection to air, h = 10 W/(m2 K), 20 C
* 9.3.2.2-1  type (1: convection)  function a  function b  face  elements
1 1 1 5 4
* 9.3.2.2-2  multiplier a (h, W/(m2 K))  multiplier b (air, C)
10.0 20.0
29 30 31 32
* 9.4.1  time functions  rows: function 1 is 1.0 at all times
1 2
0.0 1.0
1.0E9 1.0
* 9.5.1  temperature functions  rows
0 0
* 10.1  history interval (steps)
1
* 10.2.1  history elements: the lowest and the highest centre element
2
1 29
* 10.3.1  history nodes: centre of the heated face, centre of the cooled face
2
5 77
* 10.4.1  output times (s)
3
600.0 1800.0 3600.0
