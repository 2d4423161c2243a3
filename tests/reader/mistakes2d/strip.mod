Strip of four quadrilaterals
* 2.1  IPLANE  renumber  IBATCH  IELTEMP  spare
1 1 0 1 0
* 3.1  NSTEP  NREFORM  MAXITER  spare  TOLER  IRANGE  INODCK  RELAX
20 1 1 0 0.001 0 0 1.0
* 3.2  ISCHEME  TETA
0 1.0
* 3.2.1  IDT  DT
0 10.0
* 4.1  number of nodes
10
* 4.2  scale factor, x offset
1.0 0.0
* 5.1  number of elements
4
* 5.2.1  number of materials
1
Steel
* 5.2.2.2  M  MATFN  XCON  SPH  RO  HLAT(1..3)
1 0 50.0 500.0 7800.0 0.0 0.0 0.0
* 9.1.1  fluid sets
0
* 9.2.1  pipes
0
* 9.3.1  boundary node chains
1
Cooled end
1 1 1 2 10.0 20.0
5 10
* 9.4.1  time functions, rows
1 2
0.0 1.0
1.0E9 1.0
* 9.5.1  temperature functions, rows
0 0
* 10.1  history interval
1
* 10.2.1  history elements
2
1 4
* 10.3.1  history nodes
2
3 5
* 10.4.1  output times
2
100.0 200.0
