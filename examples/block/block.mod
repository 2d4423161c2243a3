Steel block: air, radiation, a cooling pipe and heating
* 2.1  INCORE  renumber  IBATCH  IELTEMP  spare
1 1 0 1 0
* 3.1  NSTEP  NREFORM  MAXITER  spare  TOLER  IRANGE  INODCK  RELAX
60 1 1 0 0.001 0 0 1.0
* 3.2  ISCHEME  TETA
0 1.0
* 3.2.1  IDT  DT
0 30.0
* 5.1  number of elements
96
* 5.2.1  number of materials
1
Steel
* 5.2.2.2  M  MATFN  XCON  SPH  RO  HLAT(1..3): heating while the mean temperature
* lies between -100 and 1000 C (always), reported every 300 s
1 0 50.0 500.0 7800.0 -100.0 1000.0 300.0
* 9.1.1  fluid sets
1
Cooling water
* 9.1.2.2  J  FVOL  SPHL  ROL  HCL  DOL  PRL
1 2.0E-6 4186.0 1000.0 500.0 0.01 0.031416
* 9.2.1  pipes  IPIPOUT (1: pipe wall nodes report the water temperature)
1 1
Pipe along the block's axis
* 9.2.2.2-1  IDP  MATP  IDFNP  NODP  FMP (inlet temperature 15 C)
1 1 1 7 15.0
13 38 63 88 113 138 163
* 9.3.1  convection surfaces
4
Top: convection to air, h = 25 W/(m2 K), 20 C
* type  function a  function b  face  elements
1 1 1 3 24
* multiplier a  multiplier b (ambient temperature, C)
25.0 20.0
4 8 12 16 20 24 28 32 36 40
44 48 52 56 60 64 68 72 76 80
84 88 92 96
Bottom: radiation, emissivity 0.8 times 5.67E-8, 20 C
* type  function a  function b  face  elements
-1 1 1 1 24
* multiplier a  multiplier b (ambient temperature, C)
4.536e-08 20.0
1 5 9 13 17 21 25 29 33 37
41 45 49 53 57 61 65 69 73 77
81 85 89 93
End x = 0: convection to air, h = 10 W/(m2 K), 20 C
* type  function a  function b  face  elements
1 1 1 6 16
* multiplier a  multiplier b (ambient temperature, C)
10.0 20.0
1 2 3 4 5 6 7 8 9 10
11 12 13 14 15 16
End x = 0.3: convection to air, h = 10 W/(m2 K), 20 C
* type  function a  function b  face  elements
1 1 1 5 16
* multiplier a  multiplier b (ambient temperature, C)
10.0 20.0
81 82 83 84 85 86 87 88 89 90
91 92 93 94 95 96
* 9.4.1  time functions, rows: 1 the loads' multipliers, 2 the heating (W/m3)
2 2
0.0 1.0 5000.0
1.0E9 1.0 5000.0
* 9.5.1  temperature functions, rows
0 0
* 10.1  history interval
1
* 10.2.1  history elements
2
57 60
* 10.3.1  history nodes
5
13 78 90 163 175
* 10.4.1  output times
5
270.0 300.0 900.0 1770.0 1800.0
