Bar with k = 1 + T tabulated at 0, 1 and 10 C; x = 0 held at 1 C, x = 1 at 0 C
* 2.1  INCORE  (not used)  IBATCH  IELTEMP  (not used)
1 0 0 0 0
* 3.1  NSTEP  NREFORM  MAXITER  (not used)  TOLER  IRANGE  INODCK  RELAX
100 1 1 0 0.001 0 0 1.0
* 3.2  ISCHEME (0: two-level)  TETA (not used)
0 1.0
* 3.2.1  IDT (0: constant step)  DT (s): 100 steps of 0.1 s, settled within one second
0 0.1
* 5.1  number of elements
10
* 5.2.1  number of materials
1
Bar
* 5.2.2.2  M  MATFN (temperature function 1)  XCON SPH RO (not used)  HLAT(1..3) (none)
1 1 0.0 0.0 0.0 0.0 0.0 0.0
* 9.1.1  pipe fluid sets
0
* 9.2.1  pipes
0
* 9.3.1  surface groups (none: the sides are insulated)
0
* 9.4.1  time functions  rows: function 1 is 1.0 at all times (the held faces: CF 1.0 and 0.0)
1 2
0.0 1.0
1.0E9 1.0
* 9.5.1  temperature functions  rows: T, conductivity 1 + T, volumetric capacity 1.0
1 3
0.0 1.0 1.0
1.0 2.0 1.0
10.0 11.0 1.0
* 10.1  history interval (steps)
1
* 10.2.1  history elements
0
* 10.3.1  history nodes
0
* 10.4.1  output times (s)
1
10.0
