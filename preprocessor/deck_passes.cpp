// The deck routine KURVO.  The main program calls it twice on the same work
// arrays: pass 1 reads the card deck up to the element records, checks the
// size limits and builds the node and element tables for the renumbering;
// pass 2 reads the whole deck again and ends the run with status 0.
#include "preprocessor/deck_passes.h"

#include <algorithm>
#include <string>

#include "platform/io.h"
#include "preprocessor/card_deck.h"
#include "preprocessor/debug.h"
#include "preprocessor/main_program.h"
#include "preprocessor/status.h"

namespace kurvo {

namespace {
constexpr int kCardDeckChannel = 5;
constexpr int kEltypeChannel = 37;
constexpr int kIndexChannel = 9;
constexpr int kNeighbourChannel = 10;
constexpr int kSizeLimit = 99990;
constexpr int kConvectionRowLimit = 11110;

// The three size errors; the earlier builds end them all with stop code 100.
[[noreturn]] void size_error(float checkpoint, std::string_view header, std::string_view line,
                             int stop_code) {
    const int code = MAINP.build.size_errors_stop_100 ? kInputErrorStop : stop_code;
    input_error_stop({header, line}, 2, code, checkpoint);
}

// State the two passes share besides the work arrays.
struct PassState {
    DeckHead head;
    int accepted = 0;        // IRENUM: the renumbering's numbering is kept
    int NMAT = 0;
    std::string last_title;  // the title line read last
};
PassState STATE;

void open_pass_files() {
    platform::open_channel(kEltypeChannel, "ELTYPE.DAT", platform::OpenMode::Unknown);
    platform::open_channel(kCardDeckChannel, "MESSAGE.TMP", platform::OpenMode::Old);
    platform::open_channel(kDeckChannel, "ZOT3IP.DAT", platform::OpenMode::Unknown);
    platform::open_channel(kIndexChannel, "INDEX.DAT", platform::OpenMode::Unknown);
    platform::open_channel(kNeighbourChannel, "BW.TMP", platform::OpenMode::Unknown);
}

// Steps 2 to 9: the head of the deck, the nodes, materials and elements.
void read_model(const ModelTables& t, PassCounts& n, bool first_pass) {
    WDEBUG(2.0f, 1);
    for (int node = 1; node <= n.NUMNP; ++node) {
        t.ID(node) = 1;
        t.IDF(node) = 0;
        t.X(node) = t.Y(node) = t.Z(node) = t.T(node) = t.CF(node) = 0.0f;
    }
    for (int slot = 1; slot <= n.NELTOT; ++slot) t.IELTYP(slot) = 0;

    DeckHead& head = STATE.head;
    read_deck_head(kCardDeckChannel, head, t.DT_VALUES, n.NUMNP);
    head.NREFORM = std::max(head.NREFORM, 1);
    MAINP.NDTV = head.NDTV;

    const int node_records = read_node_count(kCardDeckChannel);
    WDEBUG(3.0f, 1);
    if (node_records > kSizeLimit)
        size_error(3.01f, "************* ERROR IN THE USER INPUT ************",
                   " MAX. NUMBER OF NODES IS LIMITED TO 99990", 301);
    WDEBUG(4.0f, 1);
    n.NUMNP = read_nodes(kCardDeckChannel, node_records, NodeTables{t.ID, t.IDF, t.X, t.Y, t.Z, t.T, t.CF});
    if (first_pass) {
        for (int node = 1; node <= n.NUMNP; ++node) t.NODFLG(node) = t.ID(node) == 1 ? -1 : 1;
    } else {
        for (int node = 1; node <= n.NUMNP; ++node)
            if (t.NODFLG(node) < 0) t.ID(node) = 1;
    }

    const int element_records = read_element_count(kCardDeckChannel);
    WDEBUG(5.0f, 1);
    if (element_records > kSizeLimit)
        size_error(5.01f, "************* ERROR IN THE USER INPUT ************",
                   " MAX. CONTINUUM ELEMENTS ARE LIMITED TO 99990", 501);
    STATE.NMAT = 0;
    if (deck_has_materials(element_records))
        STATE.NMAT = read_materials(kCardDeckChannel,
                                    MaterialTables{t.MATFN, t.XCON, t.SPH, t.RO, t.HLAT1, t.HLAT2, t.HLAT3},
                                    STATE.last_title);
    WDEBUG(6.0f, 1);
    n.NCONT = read_elements(kCardDeckChannel, element_records, t.IELEM, t.IELTYP, n.NUMNP);
    WDEBUG(7.0f, 1);
    for (int element = 1; element <= n.NCONT; ++element)
        if (t.IELTYP(element) == 0) t.IELTYP(element) = -1;

    WDEBUG(8.0f, 1);
    if (n.NCONT > kSizeLimit)
        size_error(8.01f, "************* ERROR IN THE USER INPUT **************",
                   " Max. total number of elements is limited to 99990 ", 801);
    WDEBUG(9.0f, 1);
}

// End of pass 1: the element index and the renumbering.
void end_first_pass() {
    WDEBUG(9.1f, 2);
    WDEBUG(9.2f, 2);
    // The renumbering builds its tables in the room of the arrays it releases.
    if (MAINP.IDMAL == 0) release_for_renumbering(WORK, MAINP.build.released_arrays);
    WDEBUG(9.7f, 2);
    if (DEBUGP.keep_numbering == 1) STATE.accepted = 0;
    MAINP.IPASS = 1;
    platform::rewind_channel(kCardDeckChannel);
}

// Pass 2, steps 10 to 14: card groups 9 and 10.
void read_loads_and_lists(const ModelTables& t, PassCounts& n) {
    WDEBUG(11.0f, 1);
    read_fluid_sets(kCardDeckChannel, FluidSetTables{t.FVOL, t.SPHL, t.ROL, t.HCL, t.DOL, t.PRL},
                    STATE.last_title);
    for (int element = 1; element <= std::min<std::int64_t>(n.NCONT, t.ICVB.size()); ++element)
        t.ICVB(element) = 0;

    WDEBUG(12.0f, 1);
    const PipeCounts pipes = read_pipes(
        kCardDeckChannel, PipeTables{t.IDP, t.MATP, t.IDFNP, t.NODP, t.FMP, t.NODEP}, n.NUMNP, STATE.last_title);
    n.NPIPE = pipes.NPIPE;
    n.MAXNODP = pipes.MAXNODP;

    const int groups = read_convection_count(kCardDeckChannel);
    if (groups >= 1 || MAINP.build.checkpoint_13_always) WDEBUG(13.0f, 1);
    const int rows = read_convection(kCardDeckChannel, groups, t.CVB_ELEMENTS, t.CVB_ROWS, n.NCONT,
                                     STATE.last_title);
    if (rows > kConvectionRowLimit) {
        platform::write_list(kDeckChannel, " NumCVBS exceeds Maximum value of 11110 ");
        stop_with_error_status(430);
    }
    if (groups >= 1) WDEBUG(13.01f, 2);

    WDEBUG(14.0f, 1);
    n.NTIMF = read_function_table(kCardDeckChannel, DeckRecord::TimeFunctionCounts, t.TIF, 1).functions;
    WDEBUG(15.0f, 1);
    n.NTEMF = read_function_table(kCardDeckChannel, DeckRecord::TempFunctionCounts, t.TFUN, 2).functions;

    WDEBUG(16.0f, 1);
    read_history(kCardDeckChannel, t.HPRT_LIST, t.HPM_LIST, t.TIMES, n.NCONT, n.NUMNP);
}

void normal_end() {
    close_trace("Pass  End ");
    platform::write_list(platform::kConsole, "END OF KURVO");
    END_PROG(kStatusChannel, 0);
}
}  // namespace

void KURVO(const ModelTables& t, PassCounts& n) {
    const bool first_pass = MAINP.IPASS == 0;
    if (first_pass) {
        WDEBUG(1.0f, 1);
        open_pass_files();
        STATE = PassState{};
        MAINP.NDTV = 0;
        for (int node = 1; node <= n.NUMNP; ++node) t.NODFLG(node) = -1;
    }
    read_model(t, n, first_pass);
    if (first_pass) {
        end_first_pass();
        return;
    }
    read_loads_and_lists(t, n);
    normal_end();
}

}  // namespace kurvo
