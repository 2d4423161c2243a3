// The 2D solver, optimised.
#include "platform/host.h"
#include "solver/edition2d/zoltt2w.h"

int main() {
    // Runs the 2D solver at sized capacity; main returns run_program's status.
    return platform::run_program(
        [] { zolt::edition2d::ZOLTT2W(zolt::edition2d::EDITION_2D, zolt::Capacity::Sized); });
}
