// RzoltT2: the 2D input reader, first program of every 2D run.
#include "platform/host.h"
#include "reader/edition2d/rzolt_t2.h"

int main() {
    return platform::run_program([] { rzolt::edition2d::RZOLT_T2(rzolt::edition2d::EDITION_T2); });
}
