/*
 * Reads the trace settings once and then writes checkpoint lines. OPEN_DEBUG_FILE must run first:
 * it resets DEBUGC and opens the trace only when the control file gives a level above 0. WDEBUG
 * and END_TRACE each test trace_open and clear it on closing, so the trace closes only once.
 */
#include "reader/debug_trace.h"

#include "platform/host.h"
#include "platform/io.h"
#include "reader/reader_state.h"

namespace rzolt {

void OPEN_DEBUG_FILE(const ReaderEdition& edition) {
    // Reset first: without a control file the level stays 0 and no checkpoint is written.
    DEBUGC.iDEBUG = 0;
    DEBUGC.IUDEB = CH_TRACE;
    DEBUGC.trace_open = false;
    if (!platform::file_exists(edition.debug_control)) return;

    // The control file stays open to the end of the run.
    platform::open_channel(CH_DEBUG_CONTROL, edition.debug_control, platform::OpenMode::Old);
    platform::read_list(CH_DEBUG_CONTROL, DEBUGC.iDEBUG, DEBUGC.DEBSTP);
    if (DEBUGC.iDEBUG > 0) {
        platform::open_channel(DEBUGC.IUDEB, edition.trace_file, platform::OpenMode::New);
        platform::write_list(DEBUGC.IUDEB, "Start Debugging ... ");
        DEBUGC.trace_open = true;
    }
}

void WDEBUG(float PASS, int DEPTH) {
    if (!DEBUGC.trace_open || DEBUGC.iDEBUG < DEPTH || DEBUGC.DEBSTP < PASS) return;
    // F4.0 writes pass 10 as "10."; F6.2 keeps two decimals, as in 10.01.
    if (DEPTH == 1)
        platform::write_fmt(DEBUGC.IUDEB, "(' Pass ',F4.0)", PASS);
    else
        platform::write_fmt(DEBUGC.IUDEB, "(' Pass ',F6.2)", PASS);
    // A stop checkpoint at a depth above the level returns earlier, leaving the trace open for
    // END_TRACE.
    if (PASS == DEBUGC.DEBSTP) {
        platform::close_channel(DEBUGC.IUDEB);
        DEBUGC.trace_open = false;
    }
}

void END_TRACE() {
    if (DEBUGC.iDEBUG <= 0 || !DEBUGC.trace_open) return;
    platform::write_list(DEBUGC.IUDEB, "Pass  End ");
    platform::close_channel(DEBUGC.IUDEB);
    DEBUGC.trace_open = false;
}

}  // namespace rzolt
