// The 3D solver, optimised.
#include "platform/host.h"
#include "solver/zoltt3w.h"

int main() {
    // Runs the 3D solver at sized capacity; main returns run_program's status.
    return platform::run_program(
        [] { zolt::edition3d::ZOLTT3W(zolt::edition3d::EDITION_3D, zolt::Capacity::Sized); });
}
