// KurvoT3i: the 3D preprocessor.
#include "platform/host.h"
#include "preprocessor/edition.h"
#include "preprocessor/main_program.h"

int main() {
    return platform::run_program([] {
        // Runs the 3D preprocessor as build KurvoT3i; the normal stop follows only when it
        // returns.
        kurvo::edition3d::KURVO_MAIN(kurvo::kBuildT3i);
        platform::stop_normally();
    });
}
