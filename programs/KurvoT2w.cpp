// KurvoT2w: the earlier 2D preprocessor build with the memory mode as first settings value.
#include "platform/host.h"
#include "preprocessor/edition.h"
#include "preprocessor/edition2d/main_program.h"

int main() {
    return platform::run_program([] {
        kurvo::edition2d::KURVO_MAIN(kurvo::kBuildT2w);
        platform::stop_normally();
    });
}
