#include "reader/model_groups.h"

#include "reader/debug_trace.h"

namespace rzolt {

void READ_GROUPS_9_10() {
    // Card groups 9 and 10 are read here as they are added.
    WDEBUG(8.0f, 1);
}

void WRITE_KEYDIM() {
    // The dimension file is written here as the card groups that fill its
    // counts are added.
}

}  // namespace rzolt
