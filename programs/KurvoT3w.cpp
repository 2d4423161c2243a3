// KurvoT3w: the earlier 3D preprocessor build with the memory mode as first settings value.
#include "platform/host.h"
#include "preprocessor/edition.h"
#include "preprocessor/main_program.h"

int main() {
    return platform::run_program([] {
        kurvo::edition3d::KURVO_MAIN(kurvo::kBuildT3w);
        platform::stop_normally();
    });
}
