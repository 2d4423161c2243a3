// KurvoT2i: the 2D preprocessor.
#include "platform/host.h"
#include "preprocessor/edition.h"
#include "preprocessor/edition2d/main_program.h"

int main() {
    return platform::run_program([] {
        // Runs the 2D preprocessor as build KurvoT2i; the normal stop follows only when it
        // returns.
        kurvo::edition2d::KURVO_MAIN(kurvo::kBuildT2i);
        platform::stop_normally();
    });
}
