// The plot-command file.  Card group 11 holds the user's plot requests, each
// opened by its request type: 1 a mesh plot, 6 a contour plot of element
// temperatures, 0 the end of the group.  Every request becomes one or more
// plot blocks in ..\Plot2d.dat, each framed the same way: the numbered banner,
// the text block of PLTD1.TXT, the plot's command records (plotter constants
// mixed with the request's values), and the text block of PLTD2.TXT.  A
// closing block ends the file, and PLT3DI.DAT tells the front end the model's
// size.
#include "preprocessor/plot_commands.h"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>

#include "platform/io.h"
#include "preprocessor/card_deck.h"
#include "preprocessor/dialog.h"
#include "preprocessor/main_values.h"
#include "preprocessor/status.h"
#include "preprocessor/unit_labels.h"
#include "preprocessor/work_arrays.h"

namespace kurvo {

namespace {
constexpr int kCardDeckChannel = 5;
constexpr int kPlotChannel = 7;
constexpr int kTextBlockChannel = 505;
constexpr int kIndexChannel = 95;
constexpr char kPlotFile[] = "..\\Plot2d.dat";
constexpr char kIndexFile[] = "PLT3DI.DAT";
constexpr char kTextBlock1[] = "C:\\ZOLT\\QV\\QVDATA\\PLTD1.TXT";
constexpr char kTextBlock2[] = "C:\\ZOLT\\QV\\QVDATA\\PLTD2.TXT";

constexpr int kMeshPlot = 1;
constexpr int kContourPlot = 6;
constexpr int kOwnLabel = 3;       // the request brings its label text
constexpr int kConfiguredUnits = 4;  // the request takes the length label of UNIT.DAT
constexpr std::size_t kTitleWidth = 80;
constexpr int kLabelWidth = 80;    // a label text is read from one record
constexpr int kKeptTimes = 1000;   // a contour request plots at most this many times

constexpr char kBannerRow[] = "(70A1)";
constexpr char kPlotCounts[] = "(10I5)";
constexpr char kWideCounts[] = "(10(1X,I6))";
constexpr char kReals[] = "(7F10.2)";

// ---- Request records ------------------------------------------------------------

int read_count(int unit = kCardDeckChannel) {
    int value = 0;
    platform::read_list(unit, value);
    return value;
}

// A text record of the request, 80 characters wide.
std::string read_title() {
    std::string title(kTitleWidth, ' ');
    platform::read_fmt(kCardDeckChannel, "(80A1)", std::span<char>(title.data(), title.size()));
    return title;
}

// A label text: its count, then that many characters of the next record.  A
// label longer than one record's 80 characters is a data error.
std::string read_label(int& nch, std::string_view card) {
    nch = read_count();
    if (nch > kLabelWidth) table_size_error(card, "LABEL CHARACTERS", nch, kLabelWidth);
    std::string label(static_cast<std::size_t>(std::max(nch, 0)), ' ');
    platform::read_fmt(kCardDeckChannel, "(80A1)", std::span<char>(label.data(), label.size()));
    return label;
}

// The label runs: their number, then one record of four integers per run.
std::vector<LabelRun> read_runs() {
    const int nrun = read_count();
    std::vector<LabelRun> runs;
    for (int k = 1; k <= nrun; ++k) {
        LabelRun run;
        platform::read_list(kCardDeckChannel, run.first, run.value, run.step, run.count);
        runs.push_back(run);
    }
    return runs;
}

// A list of `count` values in one free-format read, however many records it takes.
template <class T>
std::vector<T> read_values(int count, const char* name) {
    std::vector<T> values;
    create_array(values, std::max(count, 0), name);
    if (count > 0) platform::read_list(kCardDeckChannel, std::span<T>(values));
    return values;
}

// ---- Block records -----------------------------------------------------------------

void write_text(std::string_view text) {
    platform::write_fmt(kPlotChannel, "(80A1)", std::span<const char>(text.data(), text.size()));
}

// Record 8 of both blocks: the label runs with their total label count.
void write_runs(const std::vector<LabelRun>& runs) {
    if (runs.empty()) {
        platform::write_fmt(kPlotChannel, kPlotCounts, 0, 0);
        return;
    }
    std::int64_t labels = 0;
    for (const LabelRun& run : runs) labels += run.count;
    platform::write_fmt(kPlotChannel, kWideCounts, 1, labels);
    for (const LabelRun& run : runs) WRNEL(run);
}

// The label text of a request with its own label: its count, then its characters.
void write_label(int nch, const std::string& label) {
    platform::write_fmt(kPlotChannel, kPlotCounts, nch);
    write_text(label);
}

// The axis line under a plot; the earliest build writes its two values as reals.
void write_axis(bool wide_axis) {
    if (MAINP.build.axis_lines_as_reals)
        platform::write_fmt(kPlotChannel, kReals, 0.0f, wide_axis ? 6.0f : 0.2f);
    else if (wide_axis)
        platform::write_fmt(kPlotChannel, "('       .00      6.00          ')");
    else
        platform::write_fmt(kPlotChannel, "('       .00       .20          ')");
}

// The two caption records of a mesh plot by its mode; other modes have none.
void write_mesh_caption(int imode) {
    std::string_view first, second;
    switch (imode) {
        case 1:
        case -1: first = "     "; second = " FINITE ELEMENT MESH "; break;
        case 2: first = "     "; second = " FINITE ELEMENT MESHES AND ELEMENT NUMBERS "; break;
        case -2: first = "     "; second = " FINITE ELEMENT MESHES AND NODE NUMBERS "; break;
        case 3: first = " F.E. MESHES AND BOUNDARY CODES "; second = " DEFAULT B.C. (ID=0, IDF=0) "; break;
        case 5: first = "     "; second = " F.E. MESHES AND MATERIAL NUMBERS "; break;
        case -5: first = " FINITE ELEMENT MESH "; second = " NODE AND MATERIAL NUMBERS "; break;
        default: return;
    }
    platform::write_list(kPlotChannel, first);
    platform::write_list(kPlotChannel, second);
}

// The records that close every plot block.
void write_block_end(const std::string& ptitle) {
    write_text(ptitle);
    platform::write_fmt(kPlotChannel, kPlotCounts, 6);
    platform::write_fmt(kPlotChannel, kReals, 0.0f, 0.0f, 7.0f, 7.0f);
    PLTD2TEXT(kPlotChannel);
    platform::write_fmt(kPlotChannel, kPlotCounts, 0);
}

void copy_text_block(const char* file, int iu) {
    platform::open_channel(kTextBlockChannel, file, platform::OpenMode::Old);
    const int lines = read_count(kTextBlockChannel);
    std::string line(132, ' ');
    for (int k = 1; k <= lines; ++k) {
        platform::read_fmt(kTextBlockChannel, "(132A1)", std::span<char>(line.data(), line.size()));
        platform::write_fmt(iu, "(132A1)", std::span<const char>(line.data(), line.size()));
    }
    platform::close_channel(kTextBlockChannel);
}

// ---- Errors -------------------------------------------------------------------------

[[noreturn]] void unknown_request(int nptype) {
    platform::write_list(kDeckChannel, "************ ERROR IN THE USER INPUT *************");
    platform::write_list(kDeckChannel, " NPTYPE =", nptype, " IS NOT AVAILABLE");
    DODIALOG2(kDeckChannel, 2);
    stop_with_error_status(kInputErrorStop);
}

constexpr char kTimeErrorHeader[] = "************* ERROR IN THE USER INPUT **************";
}  // namespace

// ---- The routines -----------------------------------------------------------------------

void FLOPEN(int& nplot) {
    ++nplot;
    if (nplot == 1) platform::open_channel(kPlotChannel, kPlotFile, platform::OpenMode::New);
    const std::string row(70, '*');
    const std::span<const char> stars(row.data(), row.size());
    platform::write_fmt(kPlotChannel, kBannerRow, stars);
    platform::write_fmt(kPlotChannel, "('*',27X,'PLOT NO: ',I3,29X,'*')", nplot);
    platform::write_fmt(kPlotChannel, kBannerRow, stars);
}

void PLTD1TEXT(int iu) { copy_text_block(kTextBlock1, iu); }
void PLTD2TEXT(int iu) { copy_text_block(kTextBlock2, iu); }

void WRNEL(const LabelRun& run) {
    std::int64_t element = run.first;
    for (int line = 1; line <= run.count; ++line) {
        platform::write_fmt(kPlotChannel, "(2(1X,I6))", element, -static_cast<std::int64_t>(run.value));
        element += run.step;
    }
}

void CKSTEP(int& nlstep, std::vector<float>& tplot, int ntime, platform::View1<float> times) {
    // A single request at time 0.0 plots the start field, output times or not.
    if (nlstep == 1 && tplot[0] == 0.0f) return;
    if (ntime == 0)
        input_error_stop({kTimeErrorHeader, " CHECK CARD NO 10    !!! ", " NTIME = 0 ",
                          " SNAPSHOT PROFILE DATA IS NOT REQUESTED "},
                         3, kInputErrorStop);
    const int requests = std::min<std::int64_t>(nlstep, static_cast<std::int64_t>(tplot.size()));
    const int outputs = std::min<std::int64_t>(ntime, times.size());
    int kept = 0;
    for (int i = 1; i <= requests && kept < kKeptTimes; ++i) {
        const float requested = tplot[i - 1];
        for (int j = 1; j <= outputs; ++j) {
            const float lower = 0.999f * times(j);
            const float upper = 1.0001f * times(j);
            if (lower <= requested && requested <= upper) {
                tplot[kept++] = requested;
                break;
            }
        }
    }
    nlstep = kept;
    if (kept == 0)
        input_error_stop({kTimeErrorHeader, " CHECK CARD NO 10    !!! ", " THERE IS NO MATCHING TIMES "}, 3,
                         kInputErrorStop);
}

void PLOTM(int& nplot, int numnp, int ncont, int icode, int ksub) {
    const std::string ptitle = read_title();
    int iunit = read_count();
    int nch = 0;
    std::string ulab;
    if (iunit == kOwnLabel) {
        ulab = read_label(nch, "11.2.3");
    } else if (iunit == kConfiguredUnits) {
        nch = 2;
        ulab = UNITL.length;
        iunit = kOwnLabel;
    }
    const int imode = read_count();
    const std::vector<LabelRun> runs = read_runs();

    FLOPEN(nplot);
    PLTD1TEXT(kPlotChannel);
    platform::write_fmt(kPlotChannel, "(2I5,2F10.2,2I5)", 2, iunit, 0.0f, 0.0f, 1, 2);
    platform::write_list(kPlotChannel, " FINITE ELEMENT MESH & ELEMENT NUMBER");
    platform::write_fmt(kPlotChannel, kWideCounts, imode == 1 ? 0 : imode, numnp, ncont, ksub, ksub, ksub * ksub,
                        icode);
    platform::write_fmt(kPlotChannel, kReals, 0.3f, 1.2f, 0.0f, 0.0f, 4.2f, 5.3f, 0.0f);
    platform::write_fmt(kPlotChannel, "(F10.2,3I5,2F10.2)", 0.0f, 0, 0, 0, 0.2f, 0.4f);
    write_runs(runs);
    platform::write_fmt(kPlotChannel, kPlotCounts, 1);
    platform::write_fmt(kPlotChannel, "(2I5,2F10.2)", 1, iunit, 5.0f, 0.0f);
    if (iunit == kOwnLabel) write_label(nch, ulab);
    platform::write_fmt(kPlotChannel, kPlotCounts, 5);
    write_axis(false);
    write_mesh_caption(imode);
    write_block_end(ptitle);
}

void PLOTC(int& nplot, int numnp, int ncont, int ntime, platform::View1<float> times, int icode, int ksub) {
    const std::string ptitle = read_title();
    int iunit = read_count();
    const bool configured_units = iunit == kConfiguredUnits;
    int nch1 = 0, nch2 = 0;
    std::string ulab1;
    if (iunit == kOwnLabel) {
        ulab1 = read_label(nch1, "11.3.3-1");
        (void)read_label(nch2, "11.3.3-3");  // the second label is shown nowhere
    } else if (configured_units) {
        nch1 = 2;
        ulab1 = UNITL.length;
        iunit = kOwnLabel;
    }

    int nlstep = 0;
    float v = 0.0f;
    platform::read_list(kCardDeckChannel, nlstep, v);
    std::vector<float> tplot = read_values<float>(nlstep, "TPLOT");
    CKSTEP(nlstep, tplot, ntime, times);

    const int mode = read_count();
    float r1 = 0.0f, r2 = 0.0f, r3 = 0.0f;
    int i1 = 0, i2 = 0, i3 = 0;
    platform::read_list(kCardDeckChannel, r1, i1, i2, i3, r2, r3);
    const std::vector<LabelRun> runs = read_runs();
    const int nids = read_count();
    const std::vector<std::int32_t> ids = read_values<std::int32_t>(nids, "IDS");

    const std::string_view temperature_unit = configured_units ? std::string_view(UNITL.temperature) : "";
    const std::string_view time_unit = configured_units ? std::string_view(UNITL.time) : "";
    for (int k = 1; k <= nlstep; ++k) {
        const float t = tplot[k - 1];
        FLOPEN(nplot);
        PLTD1TEXT(kPlotChannel);
        platform::write_fmt(kPlotChannel, "(2I5,2F10.2,2I5)", 2, iunit, t, v, 1, 2);
        platform::write_list(kPlotChannel, " CONTOURING TEMPERATURE DATA    ");
        platform::write_fmt(kPlotChannel, kWideCounts, mode + 10, numnp, ncont, ksub, ksub, ksub * ksub, icode);
        platform::write_fmt(kPlotChannel, kReals, 0.3f, 1.1f, 0.0f, 0.0f, 4.2f, 5.5f, 0.0f);
        platform::write_fmt(kPlotChannel, "(F10.2,3I5,2F10.2)", 0.0f, nids, 0, 0, 0.2f, 0.4f);
        write_runs(runs);
        if (nids > 0) platform::write_fmt(kPlotChannel, kWideCounts, std::span<const std::int32_t>(ids));
        platform::write_list(kPlotChannel, r1, i1, i2, i3, r2, r3);
        platform::write_fmt(kPlotChannel, kPlotCounts, 1);
        platform::write_fmt(kPlotChannel, "(2I5,2F10.2)", 1, iunit, 5.0f, 0.9f);
        if (iunit == kOwnLabel) write_label(nch1, ulab1);
        platform::write_fmt(kPlotChannel, kPlotCounts, 9);
        platform::write_fmt(kPlotChannel, kReals, 5.05f, 2.0f);
        platform::write_fmt(kPlotChannel, kPlotCounts, 5);
        write_axis(i3 != 0);
        if (configured_units) {
            platform::write_fmt(kPlotChannel, "('Contours of Element Temperature ',A5)", temperature_unit);
            platform::write_fmt(kPlotChannel, "(' At Time = ',E11.4,1X,A5)", t, time_unit);
        } else {
            platform::write_fmt(kPlotChannel, "('Contours of Element Temperature ',A5)");
            platform::write_fmt(kPlotChannel, "(' At Time = ',E11.4,1X,A5)", t);
        }
        write_block_end(ptitle);
    }
}

void WPLTFL(int icode, int numnp, int ncont, int ntime, platform::View1<float> times, int ksub, int nmat) {
    READ_UNIT();
    int nplot = 0;
    for (;;) {
        int nptype = 0;
        read_deck_record(kCardDeckChannel, DeckRecord::PlotHead, nptype);
        if (nptype == 0) break;
        if (nptype == kMeshPlot)
            PLOTM(nplot, numnp, ncont, icode, ksub);
        else if (nptype == kContourPlot)
            PLOTC(nplot, numnp, ncont, ntime, times, icode, ksub);
        else
            unknown_request(nptype);
    }

    // The closing block; its banner opens the file when no request did.
    FLOPEN(nplot);
    platform::write_list(kPlotChannel, "      0       0      0.0      0.0      0.0      0.0");
    platform::write_fmt(kPlotChannel, "(2I5,2F10.0,2I5)", 0, 1, 0.0f, 0.0f, 1, 2);
    platform::close_channel(kPlotChannel);

    platform::open_channel(kIndexChannel, kIndexFile, platform::OpenMode::New);
    platform::write_fmt(kIndexChannel, "(20(I5,1X))", icode, numnp, ncont, 0, 0, nmat, 0, 0, 1, 1, 3, 2);
    platform::close_channel(kIndexChannel);
}

}  // namespace kurvo
