// The memory check: sets the status code of TITLE.DAT for a model that is
// not probed against the machine.
#include "solver/memory_check.h"

#include "solver/run_data.h"
#include "solver/status_files.h"

namespace zolt {

void GET_MEMORY_INFO(std::int64_t& /*N_TOT*/, std::int32_t NSYM, std::int32_t IOPTDB) {
    LABELS.MASP = 1000 + 10 * NSYM + IOPTDB;
    WRITE_LABEL(IU_LABEL, 1);
}

}  // namespace zolt
