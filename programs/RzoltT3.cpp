// RzoltT3: the 3D input reader, first program of every 3D run.
#include "reader/rzolt_t3.h"

int main() { rzolt::edition3d::RZOLT_T3(rzolt::edition3d::EDITION_T3); }
