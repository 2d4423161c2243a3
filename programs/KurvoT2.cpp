// KurvoT2: the earliest 2D preprocessor build, tables of fixed capacity.
#include "platform/host.h"
#include "preprocessor/edition.h"
#include "preprocessor/edition2d/main_program.h"

int main() {
    return platform::run_program([] {
        kurvo::edition2d::KURVO_MAIN(kurvo::kBuildT2);
        platform::stop_normally();
    });
}
