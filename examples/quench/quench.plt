* Plot requests of the quenched cylinder
* 11.1  no mesh or contour plots
0
* 12.1  no x-y plots of our own: the input reader then writes default ones
0
