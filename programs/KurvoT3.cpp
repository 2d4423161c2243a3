// KurvoT3: the earliest 3D preprocessor build, tables of fixed capacity.
#include "platform/host.h"
#include "preprocessor/edition.h"
#include "preprocessor/main_program.h"

int main() {
    return platform::run_program([] {
        kurvo::edition3d::KURVO_MAIN(kurvo::kBuildT3);
        platform::stop_normally();
    });
}
