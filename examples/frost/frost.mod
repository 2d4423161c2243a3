Ground freezing under a round cold store, then thawing
* 2.1  IPLANE (0 axisymmetric)  renumber  IBATCH  IELTEMP  spare
0 1 0 0 0
* 3.1  NSTEP  NREFORM  MAXITER  spare  TOLER  IRANGE  INODCK  RELAX
1440 1 1 0 0.001 0 0 1.0
* 3.2  ISCHEME  TETA
0 1.0
* 3.2.1  IDT  DT
0 3600.0
* 4.1  number of node cards
1368
* 4.2  scale factor  x-offset
1.0 0.0
* 5.1  number of elements
1295
* 5.2.1  number of materials
1
Wet soil: temperature function 1, freezes at 0 C, latent heat 5.0E7 J/m3
* 5.2.2.2  M  MATFN  XCON  SPH  RO  HLAT(1..3)
1 1 1.5 1000.0 2500.0 0.0 0.0 5.0E7
* 9.1.1  fluid sets
0
* 9.2.1  pipes
0
* 9.3.1  boundary node chains
1
Ground surface beyond the store: air at 5 C
* 9.3.2.2-1  type (1 convection)  function a  function b  nodes  h  air temperature
1 2 2 17 10.0 5.0
723 761 799 837 875 913 951 989 1027 1065 1103 1141 1179 1217 1255 1293 1331
* 9.4.1  time functions, rows: 1 the store's floor (x -15 C), 2 constant 1
2 4
0.0 1.0 1.0
2592000.0 1.0 1.0
2678400.0 -0.3333333 1.0
1.0E9 -0.3333333 1.0
* 9.5.1  temperature functions, rows
1 4
* T  conductivity  volumetric heat capacity (frozen below -0.5 C, thawed above 0 C)
-100.0 2.0 1.8E6
-0.5 2.0 1.8E6
0.0 1.5 2.5E6
100.0 1.5 2.5E6
* 10.1  history interval
24
* 10.2.1  history elements
4
5 10 15 20
* 10.3.1  history nodes
6
6 11 16 21 31 733
* 10.4.1  output times: 10, 20, 30, 40, 50 and 60 days
6
864000.0 1728000.0 2592000.0 3456000.0 4320000.0 5184000.0
