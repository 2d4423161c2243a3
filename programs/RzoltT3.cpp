// RzoltT3: the 3D input reader, first program of every 3D run.
#include "platform/host.h"
#include "reader/rzolt_t3.h"

int main() {
    return platform::run_program([] { rzolt::edition3d::RZOLT_T3(rzolt::edition3d::EDITION_T3); });
}
