// The 3D solver with work arrays of fixed capacity.
#include "solver/zoltt3w.h"

int main() { zolt::ZOLTT3W(zolt::EDITION_3D, zolt::Capacity::Fixed); }
