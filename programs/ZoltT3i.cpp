// The 3D solver, optimised.
#include "solver/zoltt3w.h"

int main() { zolt::ZOLTT3W(zolt::EDITION_3D, zolt::Capacity::Sized); }
