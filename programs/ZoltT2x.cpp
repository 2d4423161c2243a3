// The 2D solver with subscript checks.
#include "solver/edition2d/zoltt2w.h"

int main() { zolt::edition2d::ZOLTT2W(zolt::edition2d::EDITION_2D, zolt::Capacity::Sized); }
