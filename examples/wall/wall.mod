Outside wall heated from a layer in its concrete, cold night outside
* 2.1  IPLANE (1 plane)  renumber  IBATCH  IELTEMP  spare
1 1 0 1 0
* 3.1  NSTEP  NREFORM  MAXITER  spare  TOLER  IRANGE  INODCK  RELAX
288 1 1 0 0.001 0 0 1.0
* 3.2  ISCHEME  TETA
0 1.0
* 3.2.1  IDT  DT
0 600.0
* 4.1  number of node cards
78
* 4.2  scale factor (the mesh is in mm)  x-offset
0.001 0.0
* 5.1  number of elements
60
* 5.2.1  number of materials
3
Concrete
* 5.2.2.2  M  MATFN  XCON  SPH  RO  HLAT(1..3)
1 0 1.8 900.0 2400.0 0.0 0.0 0.0
Heating layer: concrete generating heat while its mean temperature is between -100 and 100 C
* 5.2.2.2  M  MATFN  XCON  SPH  RO  HLAT(1..3) (HLAT(3): report interval, s)
2 0 1.8 900.0 2400.0 -100.0 100.0 3600.0
Mineral wool
* 5.2.2.2  M  MATFN  XCON  SPH  RO  HLAT(1..3)
3 0 0.04 1400.0 30.0 0.0 0.0 0.0
* 9.1.1  fluid sets
0
* 9.2.1  pipes
0
* 9.3.1  boundary node chains
3
Inner face: room air
* 9.3.2.2-1  type (1 convection)  function a  function b  nodes  h  air temperature
1 1 1 3 8.0 20.0
1 2 3
Outer face: outside air
* 9.3.2.2-1  type (1 convection)  function a  function b  nodes  h  air temperature
1 1 1 3 25.0 -10.0
76 77 78
Outer face: radiation to the night sky
* 9.3.2.2-1  type (-1 radiation)  function a  function b  nodes  emissivity x 5.67E-8  sky temperature
-1 1 1 3 5.10300E-08 -20.0
76 77 78
* 9.4.1  time functions, rows: 1 constant 1, 2 the heating layer (W/m3)
2 2
0.0 1.0 10000.0
1.0E9 1.0 10000.0
* 9.5.1  temperature functions, rows
0 0
* 10.1  history interval
6
* 10.2.1  history elements
4
1 5 39 60
* 10.3.1  history nodes
5
1 7 10 61 76
* 10.4.1  output times
4
21600.0 43200.0 86400.0 172800.0
