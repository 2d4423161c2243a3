* 11.1  no mesh or contour plots
0
* 12.1  no x-y plots
0
