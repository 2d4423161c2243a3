* Every plot request of card groups 11 and 12 once, on the plate of
* docs/first-model.md (output lists: elements 1 29, nodes 5 77,
* times 600 1800 3600).
* 11.1  NPTYPE 1: mesh plot
1
Mesh of the plate
* 11.2.2  IUNIT (3: own unit text)
3
* 11.2.3  columns of the unit text, then the text
3
(m)
* 11.2.4  IMODE
2
* 11.2.5  label runs, then 11.2.6: first element, label, step, count
1
1 1 1 4
* 11.1  NPTYPE 2: contour plot
2
Plate temperatures
* 11.3.2  IUNIT
3
* 11.3.3-1 and its text, 11.3.3-3 and its text
5
(o C)
5
(sec)
* 11.3.4  NLSTEP  V, then the times
2 0.0
1800.0 3600.0
* 11.3.5
0
* 11.3.6
0.0 0 0 0 0.0 0.0
* 11.3.7  label runs, 11.3.8
1
1 1 1 4
* 11.3.9  numbers, then the list
2
1 2
* 11.1  end of group 11
0
* 12.1  IPTYPE 1: element temperatures over time
1
* 12.2.1 IPLOT, 12.2.2 count, 12.2.3 the elements
0
2
1 29
* 12.2.4 NDPG, 12.2.5 Kx Ky, 12.2.6 TMFAC TPFAC
1
1 31
1.0 1.0
Element 1
Time (s)
Temperature (C)
Element 29
Time (s)
Temperature (C)
* 12.1  IPTYPE 2: node temperatures over time
2
0
2
5 77
1
1 31
1.0 1.0
Node 5
Time (s)
Temperature (C)
Node 77
Time (s)
Temperature (C)
* 12.1  IPTYPE 3
3
* 12.4.1 IPLOT, 12.4.2 count, 12.4.3 the times
0
2
1800.0 3600.0
* 12.4.4 n, 12.4.5 n cards, 12.4.6 mid record
1
1
0 0 1.0
* 12.4.7-1 segment type, 12.4.7-2 its data; type 0 ends
1
2
1 29
2
1 4 8
0
* 12.4.8 factors
1.0 1.0
At 1800 s
Element
Temperature (C)
At 3600 s
Element
Temperature (C)
* 12.1  IPTYPE 4
4
0
1
3600.0
1
1
0 0 1.0
1
2
5 77
0
1.0 1.0
At 3600 s
Node
Temperature (C)
* 12.1  IPTYPE 5
5
* 12.6.1 the element, 12.6.2 NDPG, 12.6.3 Ky, 12.6.4 factors
1
1
31
1.0 1.0
Element 1
Time (s)
Temperature (C)
* 12.1  IPTYPE 6
6
* 12.7.1 count, 12.7.2 the elements, 12.7.3 Kx Ky, 12.7.4 factors
2
1 29
1 31
1.0 1.0
Elements 1 and 29
Time (s)
Temperature (C)
* 12.1  IPTYPE 7
7
5
1
31
1.0 1.0
Node 5
Time (s)
Temperature (C)
* 12.1  IPTYPE 8
8
2
5 77
1 31
1.0 1.0
Nodes 5 and 77
Time (s)
Temperature (C)
* 12.1  IPTYPE 9
9
* 12.10.1 the time, 12.10.2 n, 12.10.3, 12.10.4
3600.0
1
1
1.0
* 12.10.5-1 k, then k numbers: 1 to 29 by 4 as 1 -29 4
3
1 -29 4
* 12.10.6 factors
1.0 1.0
At 3600 s
Element
Temperature (C)
* 12.1  IPTYPE 10
10
* 12.11.1 count, 12.11.2 the times, 12.11.3, 12.11.4
1
3600.0
1
1.0
* 12.11.5-1 k and the numbers
2
1 29
* 12.11.6 factors
1.0 1.0
At 3600 s
Element
Temperature (C)
* 12.1  IPTYPE 11
11
3600.0
1
1
1.0
2
5 77
1.0 1.0
At 3600 s
Node
Temperature (C)
* 12.1  IPTYPE 12
12
1
3600.0
1
1.0
2
5 77
1.0 1.0
At 3600 s
Node
Temperature (C)
* 12.1  end of group 12
0
