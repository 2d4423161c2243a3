// The 3D solver with subscript checks.
#include "solver/zoltt3w.h"

int main() { zolt::edition3d::ZOLTT3W(zolt::edition3d::EDITION_3D, zolt::Capacity::Sized); }
