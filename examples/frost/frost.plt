* no mesh or contour plots
0
* no x-y plots
0
