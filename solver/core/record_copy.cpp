// The element-record cache copy.
#include "solver/core/record_copy.h"

#include <algorithm>

#include "platform/host.h"

namespace zolt {

// Any MODE other than 0 or 1 returns before the length check, so it never stops the run.
void WREAD(std::span<double> A, int N, std::span<double> B, int MODE) {
    if (MODE != 0 && MODE != 1) return;
    // A negative N copies nothing, and a count longer than either span ends the run before
    // anything is copied.
    const std::size_t count = static_cast<std::size_t>(std::max(N, 0));
    if (count > A.size() || count > B.size()) platform::fatal_error("WREAD: record longer than its arrays");
    if (MODE == 0) {
        std::copy_n(A.begin(), count, B.begin());
    } else {
        std::copy_n(B.begin(), count, A.begin());
    }
}

}  // namespace zolt
