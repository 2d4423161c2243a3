// The preprocessor's checkpoint trace: the debug control card that switches
// it on, the checkpoint writer WDEBUG and the trace file it writes.
#pragma once

#include <string>
#include <string_view>

#include "preprocessor/edition.h"

namespace kurvo {

// Debug state, set once by OPEN_DEBUG_FILE.
struct DebugState {
    int signed_level = 0;    // negative: echo every checkpoint on the console
    int level = 0;           // deepest checkpoint depth that reaches the trace
    float stop_value = 0.0f; // last checkpoint that reaches the trace
    int channel = 888;       // trace channel
    int keep_numbering = 0;  // 1: the deck keeps the input node numbering
    bool trace_open = false; // the trace takes lines until the stop value is reached
};
extern DebugState DEBUGP;

// Field count of a control card, as the card check counts it: a field is a
// run of characters other than blank and comma that a separator follows
// within the 132 columns.  `last_column` is the last column (1-based) of the
// last counted field, 0 when there is none.
struct CardFields {
    int count = 0;
    int last_column = 0;
};
CardFields count_card_fields(std::string_view card);

// Debug set-up: reads the optional control card of the edition and opens the
// trace.  A card of fewer than two or more than three fields shows the error
// block on the console and stops the run with code 300.
void OPEN_DEBUG_FILE(const Edition& edition);

// Checkpoint `pass` at depth `level` (1 or 2); the number is compared with the
// stop value in single precision.
void WDEBUG(float pass, int level);

// Writes one record to the trace while it is open.
void trace_record(std::string_view record);
// Closes the trace when it is still open ("Pass  End " at the normal end).
void close_trace(std::string_view last_record);

}  // namespace kurvo
