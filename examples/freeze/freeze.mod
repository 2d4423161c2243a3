Wet soil bar freezing from one end, with a heater layer
* 2.1  INCORE  renumber  IBATCH  IELTEMP  spare
1 1 0 1 0
* 3.1  NSTEP  NREFORM  MAXITER  spare  TOLER  IRANGE  INODCK  RELAX
2880 1 1 0 0.001 0 0 1.0
* 3.2  ISCHEME  TETA
0 1.0
* 3.2.1  IDT  DT
0 15.0
* 5.1  number of elements
40
* 5.2.1  number of materials
2
Wet soil: temperature function 1, freezes at 0 C, latent heat 5.0E7 J/m3
* 5.2.2.2  M  MATFN  XCON  SPH  RO  HLAT(1..3)
1 1 1.5 1000.0 2500.0 0.0 0.0 5.0E7
Heater layer: generates while its mean temperature is between -100 and 2 C
* 5.2.2.2  M  MATFN  XCON  SPH  RO  HLAT(1..3) (HLAT(3): report interval, s)
2 0 1.5 1000.0 2500.0 -100.0 2.0 1800.0
* 9.1.1  fluid sets
0
* 9.2.1  pipes
0
* 9.3.1  convection surfaces
0
* 9.4.1  time functions, rows: 1 the cold end (x -10 C), 2 the heater (W/m3)
2 2
0.0 1.0 8000.0
1.0E9 1.0 8000.0
* 9.5.1  temperature functions, rows
1 4
* T  conductivity  volumetric heat capacity (frozen below -0.5 C, thawed above 0 C)
-100.0 2.0 1.8E6
-0.5 2.0 1.8E6
0.0 1.5 2.5E6
100.0 1.5 2.5E6
* 10.1  history interval
4
* 10.2.1  history elements
4
1 11 28 40
* 10.3.1  history nodes
6
21 41 81 101 121 161
* 10.4.1  output times
5
3600.0 7200.0 14400.0 28800.0 43200.0
