// The main program of both editions.  It reads the memory mode, announces
// itself, sets up the trace, sizes the seven work arrays from KEYDIM.TMP by
// the edition's plan and runs the two deck passes.  In memory mode 0 the
// renumbering at the end of pass 1 releases IDCODE, IWORK and IELEM; they are
// created again before pass 2.
#include "preprocessor/main_program.h"

#include <string>

#include "platform/host.h"
#include "platform/io.h"
#include "preprocessor/debug.h"
#include "preprocessor/deck_passes.h"
#include "preprocessor/status.h"
#include "preprocessor/model_tables.h"
#include "preprocessor/work_arrays.h"

namespace kurvo {

namespace {
constexpr int kSettingsChannel = 7;

// Memory mode from the settings file; any mode but 0 keeps every array.
int read_memory_mode(const Build& build) {
    if (build.memory_mode_value == 0) return 1;
    int values[3] = {0, 0, 0};
    platform::open_channel(kSettingsChannel, build.edition.settings_file, platform::OpenMode::Old);
    platform::read_list(kSettingsChannel, values[0], values[1], values[2]);
    platform::close_channel(kSettingsChannel);
    return values[build.memory_mode_value - 1] == 0 ? 0 : 1;
}

}  // namespace

void KURVO_MAIN(const Build& build, const PassHooks& hooks) {
    install_error_hook();
    MAINP = MainValues{};
    MAINP.build = build;
    MAINP.IDMAL = read_memory_mode(build);
    MAINP.MTOTL = build.MTOTL;

    for (std::string_view line : build.edition.banner) platform::write_list(platform::kConsole, line);
    OPEN_DEBUG_FILE(build.edition);
    WDEBUG(0.0f, 1);
    WDEBUG(0.10f, 2);
    const std::string idmal_line = platform::format_line("(' IDMAL = ',I3)", MAINP.IDMAL);
    platform::console_line(idmal_line);
    trace_record(idmal_line);

    const DimensionCounts dims =
        build.memory_mode_value == 0 ? hooks.plan.fixed_capacities() : read_dimension_counts(build.edition.keydim);
    const bool release = MAINP.IDMAL == 0;
    WDEBUG(0.20f, 2);
    MAINP.IPASS = 0;

    WorkArrays& work = WORK;
    create_array(work.IDCODE, idcode_length(dims.NUMNP), "IDCODE");
    WDEBUG(0.21f, 2);
    create_array(work.NODFLG, static_cast<std::int64_t>(dims.NUMNP) + 1, "NODFLG");
    WDEBUG(0.22f, 2);
    create_array(work.IELTYP, static_cast<std::int64_t>(dims.NELTOT()) + 1, "IELTYP");
    WDEBUG(0.23f, 2);
    create_array(work.IWORK, iwork_tables(hooks.plan, dims, !release), "IWORK");
    WDEBUG(0.24f, 2);
    create_array(work.RWORK, rwork_tables(hooks.plan, dims), "RWORK");
    WDEBUG(0.25f, 2);
    create_array(work.IELEM, ielem_length(dims), "IELEM");
    WDEBUG(0.26f, 2);
    create_array(work.JNT, static_cast<std::int64_t>(dims.NUMNP) + 1, "JNT");
    WDEBUG(0.27f, 2);

    PassCounts counts;
    counts.NUMNP = dims.NUMNP;
    counts.NELTOT = static_cast<int>(dims.NELTOT());
    counts.NCONT = dims.NCONT;
    counts.NPIPE = dims.NPIPE;
    counts.MAXNODP = dims.MAXNODP;
    counts.MAXNODC = dims.MAXNODC;
    counts.NTIMF = dims.NTIMF;
    counts.NTEMF = dims.NTEMF;

    platform::memory_stage("PASS 1 OVER THE CARD DECK",
                           [&] { KURVO(hooks, lay_out_tables(hooks.plan, work, dims, dims.NUMNP, !release), counts); });
    MAINP.IPASS = 1;
    WDEBUG(0.3f, 2);

    int idcode_nodes = dims.NUMNP;
    if (release) {
        // Pass 2 rebuilds every table from the deck; ID and IDF now cover the
        // nodes up to the largest number pass 1 found.
        idcode_nodes = counts.NUMNP;
        create_array(work.IDCODE, idcode_length(idcode_nodes), "IDCODE");
        WDEBUG(0.31f, 2);
        create_array(work.IWORK, iwork_tables(hooks.plan, dims, true), "IWORK");
        WDEBUG(0.32f, 2);
        create_array(work.IELEM, ielem_length(dims), "IELEM");
        WDEBUG(0.33f, 2);
        if (work.RWORK.empty()) {
            create_array(work.RWORK, rwork_tables(hooks.plan, dims), "RWORK");
            if (build.edition.checkpoint_fourth_array) WDEBUG(0.34f, 2);
        }
    }
    platform::memory_stage("PASS 2 OVER THE CARD DECK",
                           [&] { KURVO(hooks, lay_out_tables(hooks.plan, work, dims, idcode_nodes, true), counts); });
}

}  // namespace kurvo
