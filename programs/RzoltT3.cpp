// RzoltT3: the 3D input reader, first program of every 3D run.
#include "reader/edition.h"
#include "reader/run.h"

int main() { rzolt::RZOLT_T3(rzolt::EDITION_T3); }
