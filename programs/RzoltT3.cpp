// RzoltT3: the 3D input reader, first program of every 3D run.
#include "reader/edition.h"
#include "reader/run.h"

int main() { rzolt::edition3d::RZOLT_T3(rzolt::edition3d::EDITION_T3); }
