// The deck routine KURVO.  The main program calls it twice on the same work
// arrays: pass 1 reads the card deck up to the element records, checks the
// size limits, builds the node and element tables and renumbers the nodes;
// pass 2 reads the whole deck again, orders the lists and the convection
// rows, writes every output file and ends the run with status 0.
#include "preprocessor/deck_passes.h"

#include <algorithm>
#include <string>

#include "platform/host.h"
#include "platform/io.h"
#include "preprocessor/debug.h"
#include "preprocessor/main_values.h"
#include "preprocessor/mesh_listing.h"
#include "preprocessor/plot_commands.h"
#include "preprocessor/renumbering.h"
#include "preprocessor/sorting.h"
#include "preprocessor/status.h"

namespace kurvo {

DeckPassState DECKP;

namespace {
constexpr int kPlotXYChannel = 70;
constexpr int kSizeLimit = 99990;
constexpr int kCopiedPlotRecords = 30000;

// The three size errors; the earlier builds end them all with stop code 100.
[[noreturn]] void size_error(float checkpoint, std::string_view header, std::string_view line,
                             int stop_code) {
    const int code = MAINP.build.size_errors_stop_100 ? kInputErrorStop : stop_code;
    input_error_stop({header, line}, 2, code, checkpoint);
}

void open_pass_files() {
    platform::open_channel(kEltypeChannel, "ELTYPE.DAT", platform::OpenMode::Unknown);
    platform::open_channel(kCardDeckChannel, "MESSAGE.TMP", platform::OpenMode::Old);
    // An earlier solver deck stays as it is until this run writes to it.
    platform::open_channel(kDeckChannel, MAINP.build.edition.solver_deck, platform::OpenMode::Unknown);
    platform::open_channel(kIndexChannel, "INDEX.DAT", platform::OpenMode::Unknown);
}

// Steps 2 to 9: the head of the deck, the nodes, materials and elements.
void read_model(const ModelTables& t, PassCounts& n, bool first_pass) {
    const DeckForm& form = MAINP.build.edition.deck_form;
    WDEBUG(2.0f, 1);
    for (int node = 1; node <= n.NUMNP; ++node) {
        t.ID(node) = 1;
        t.IDF(node) = 0;
        t.X(node) = t.Y(node) = t.T(node) = t.CF(node) = 0.0f;
        if (form.coordinates == 3) t.Z(node) = 0.0f;
    }
    for (int slot = 1; slot <= n.NELTOT; ++slot) t.IELTYP(slot) = 0;

    DeckHead& head = DECKP.head;
    read_deck_head(kCardDeckChannel, head, t.DT_VALUES, n.NUMNP);
    head.NREFORM = std::max(head.NREFORM, 1);
    MAINP.NDTV = head.NDTV;

    const int node_records = read_node_count(kCardDeckChannel);
    WDEBUG(3.0f, 1);
    if (node_records > kSizeLimit)
        size_error(3.01f, MAINP.build.edition.node_limit_header,
                   " MAX. NUMBER OF NODES IS LIMITED TO 99990", 301);
    WDEBUG(4.0f, 1);
    n.NUMNP =
        read_nodes(kCardDeckChannel, node_records, NodeTables{t.ID, t.IDF, t.X, t.Y, t.Z, t.T, t.CF}, form);
    if (first_pass) {
        for (int node = 1; node <= n.NUMNP; ++node) t.NODFLG(node) = t.ID(node) == 1 ? -1 : 1;
    } else {
        for (int node = 1; node <= n.NUMNP; ++node)
            if (t.NODFLG(node) < 0) t.ID(node) = 1;
    }

    const int element_records = read_element_count(kCardDeckChannel);
    WDEBUG(5.0f, 1);
    if (element_records > kSizeLimit)
        size_error(5.01f, MAINP.build.edition.element_limit_header,
                   " MAX. CONTINUUM ELEMENTS ARE LIMITED TO 99990", 501);
    DECKP.NMAT = 0;
    if (deck_has_materials(element_records))
        DECKP.NMAT = read_materials(kCardDeckChannel,
                                    MaterialTables{t.MATFN, t.XCON, t.SPH, t.RO, t.HLAT1, t.HLAT2, t.HLAT3},
                                    DECKP.last_title);
    WDEBUG(6.0f, 1);
    n.NCONT = read_elements(kCardDeckChannel, element_records, t.IELEM, t.IELTYP, n.NUMNP, DECKP.NMAT, form);
    WDEBUG(7.0f, 1);
    for (int element = 1; element <= n.NCONT; ++element)
        if (t.IELTYP(element) == 0) t.IELTYP(element) = -1;

    WDEBUG(8.0f, 1);
    if (n.NCONT > kSizeLimit)
        size_error(8.01f, MAINP.build.edition.element_total_header,
                   " Max. total number of elements is limited to 99990 ", 801);
    WDEBUG(9.0f, 1);
}

// The largest node-number difference of two nodes of one active element,
// plus one: the band of the input numbering.
int input_bandwidth(const ModelTables& t, int ncont) {
    int spread = 0;
    for (int element = 1; element <= ncont; ++element) {
        if (t.IELTYP(element) <= 0) continue;
        int lowest = 0, highest = 0;
        for (int slot = 1; slot <= 8; ++slot) {
            const int node = t.IELEM(slot, element);
            if (node <= 0) continue;
            lowest = lowest == 0 ? node : std::min(lowest, node);
            highest = std::max(highest, node);
        }
        spread = std::max(spread, highest - lowest);
    }
    return spread + 1;
}

// End of pass 1: the element index and the renumbering.
void end_first_pass(const ModelTables& t, PassCounts& n) {
    WDEBUG(9.1f, 2);
    WRINDX(n.NCONT, 0, 0, t.IELEM, t.IELTYP);
    WDEBUG(9.2f, 2);
    DECKP.accepted = 0;
    if (!MAINP.build.renumber_on_request || DECKP.head.IRENUM_CARD == 1) {
        platform::memory_stage("THE NODE RENUMBERING", [&] {
            COMPBW(t.JNT, n.NCONT, n.NUMNP, n.NCONT, DECKP.accepted, t.NODFLG, t.IELTYP);
        });
    } else {
        // Without the renumbering the input numbering stays: both figures of
        // this run are its band, so none of a previous run's is left.
        const int band = input_bandwidth(t, n.NCONT);
        WRITE_LABEL(kLabelChannel, 1, band);
        WRITE_LABEL(kLabelChannel, 2, band);
    }
    WDEBUG(9.7f, 2);
    if (DEBUGP.keep_numbering == 1) DECKP.accepted = 0;
    MAINP.IPASS = 1;
    platform::rewind_channel(kCardDeckChannel);
}

// Pass 2, steps 10 to 14: card groups 9 and 10, in order.
void read_loads_and_lists(const PassHooks& hooks, const ModelTables& t, PassCounts& n) {
    WDEBUG(11.0f, 1);
    DECKP.NPSET = read_fluid_sets(kCardDeckChannel, FluidSetTables{t.FVOL, t.SPHL, t.ROL, t.HCL, t.DOL, t.PRL},
                                  DECKP.last_title);

    WDEBUG(12.0f, 1);
    DECKP.pipes = read_pipes(kCardDeckChannel, PipeTables{t.IDP, t.MATP, t.IDFNP, t.NODP, t.FMP, t.NODEP},
                             n.NUMNP, DECKP.last_title);
    n.NPIPE = DECKP.pipes.NPIPE;
    n.MAXNODP = DECKP.pipes.MAXNODP;
    hooks.read_group_9_3(t, n);

    WDEBUG(14.0f, 1);
    const FunctionCounts tif = read_function_table(kCardDeckChannel, DeckRecord::TimeFunctionCounts, t.TIF, 1);
    DECKP.NTIMF = n.NTIMF = tif.functions;
    DECKP.NTROWS = tif.rows;
    // The solver deck's table holds the functions only with their rows.
    check_heat_functions(t.IELEM, t.IELTYP, n.NCONT, tif.functions >= 1 && tif.rows >= 1 ? tif.functions : 0);
    WDEBUG(15.0f, 1);
    const FunctionCounts tfun = read_function_table(kCardDeckChannel, DeckRecord::TempFunctionCounts, t.TFUN, 2);
    DECKP.NTEMF = n.NTEMF = tfun.functions;
    DECKP.NTFROWS = tfun.rows;
    // The solver reads at least one row of a temperature function.
    if (DECKP.NTEMF >= 1 && DECKP.NTFROWS < 1)
        input_error_stop({"************* ERROR IN THE USER INPUT ************",
                          platform::format_line("(' CARD 9.5.1: ',I0,' TEMPERATURE FUNCTIONS WITHOUT ROWS')",
                                                DECKP.NTEMF)},
                         2, kInputErrorStop);

    WDEBUG(16.0f, 1);
    HistoryLists& lists = DECKP.lists;
    lists = read_history(kCardDeckChannel, t.HPRT_LIST, t.HPM_LIST, t.TIMES, n.NCONT, n.NUMNP);
    SORTI(t.HPRT_LIST, t.ISORT, lists.N_HPRT);
    SORTI(t.HPM_LIST, t.ISORT, lists.N_HPM);
    SORTR(t.TIMES, t.RSORT, lists.NTIME);
}

void write_time_list(const ModelTables& t) {
    WDEBUG(17.0f, 1);
    const int unit = MAINP.build.edition.time_list_channel;
    platform::open_channel(unit, "TimeList.Dat", platform::OpenMode::New);
    platform::write_fmt(unit, "(I5)", DECKP.lists.NTIME);
    for (int i = 1; i <= DECKP.lists.NTIME; ++i) platform::write_fmt(unit, "(1X,ES12.5)", t.TIMES(i));
    platform::close_channel(unit);
}

// PLTXYI.DAT: counts and lists for the x-y plots, then the x-y plot requests
// of card group 12 copied as they stand.
void write_xy_plot_file(const ModelTables& t, const PassCounts& n) {
    const int unit = kPlotXYChannel;
    const HistoryLists& lists = DECKP.lists;
    platform::open_channel(unit, "PLTXYI.DAT", platform::OpenMode::New);
    platform::write_fmt(unit, "(20(I5,1X))", MAINP.build.edition.plot_code, 1, 1);
    platform::write_fmt(unit, "(20(I5,1X))", n.NCONT, n.NUMNP, 0, 0, 0, 0);
    platform::write_fmt_widen(unit, "(20(I5,1X))", DECKP.head.NSTEP + 1, lists.NHSTEP);
    platform::write_fmt(unit, "(20(I5,1X))", lists.N_HPRT);
    if (lists.N_HPRT > 0) platform::write_fmt(unit, "(10(1X,I6))", t.HPRT_LIST.span(1, lists.N_HPRT));
    platform::write_fmt(unit, "(20(I5,1X))", lists.N_HPM);
    if (lists.N_HPM > 0) platform::write_fmt(unit, "(10(1X,I6))", t.HPM_LIST.span(1, lists.N_HPM));
    platform::write_fmt(unit, "(20(I5,1X))", lists.NTIME);
    if (lists.NTIME > 0) platform::write_fmt(unit, "(5(1X,E12.5))", t.TIMES.span(1, lists.NTIME));
    WDEBUG(22.0f, 1);
    std::string record;
    for (int copied = 0; copied < kCopiedPlotRecords; ++copied) {
        if (platform::try_read_fmt(kCardDeckChannel, "(A126)", platform::text(record, 126)) != platform::IoStatus::Ok)
            break;
        platform::write_fmt(unit, "(A126)", record);
    }
    platform::close_channel(unit);
}

void normal_end() {
    close_trace("Pass  End ");
    platform::write_list(platform::kConsole, "END OF KURVO");
    END_PROG(kStatusChannel, 0);
}
}  // namespace

void write_element_types(const ModelTables& t, int nslots) {
    for (int slot = 1; slot <= nslots; ++slot) platform::write_fmt(kEltypeChannel, "(I2)", t.IELTYP(slot));
}

void KURVO(const PassHooks& hooks, const ModelTables& t, PassCounts& n) {
    const bool first_pass = MAINP.IPASS == 0;
    if (first_pass) {
        WDEBUG(1.0f, 1);
        open_pass_files();
        DECKP = DeckPassState{};
        MAINP.NDTV = 0;
        for (int node = 1; node <= n.NUMNP; ++node) t.NODFLG(node) = -1;
    }
    read_model(t, n, first_pass);
    if (first_pass) {
        end_first_pass(t, n);
        return;
    }
    read_loads_and_lists(hooks, t, n);
    write_time_list(t);
    WDEBUG(18.0f, 1);
    if (DECKP.head.IBATCH == 2) {
        WDEBUG(18.01f, 2);
        WMESH(0, DECKP.head.title, n.NUMNP, n.NCONT, 0, 0, t);
    }
    WDEBUG(19.0f, 1);
    WMESH(1, DECKP.head.title, n.NUMNP, n.NCONT, 0, 0, t);
    WDEBUG(20.0f, 1);
    hooks.write_solver_deck(t, n, DECKP);
    WDEBUG(21.0f, 1);
    WPLTFL(MAINP.build.edition.plot_code, n.NUMNP, n.NCONT, DECKP.lists.NTIME, t.TIMES, 1, DECKP.NMAT);
    write_xy_plot_file(t, n);
    normal_end();
}

}  // namespace kurvo
