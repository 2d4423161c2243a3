// The 3D solver with subscript checks.
#include "solver/zoltt3w.h"

int main() { zolt::ZOLTT3W(zolt::EDITION_3D, zolt::Capacity::Sized); }
