// The input reader's unit labels: the title and the bracketed time and
// temperature labels of the unit system that the front end keeps in
// UNIT.DAT.  The default x-y plot requests carry them into their plot texts.
#include <array>
#include <string>

#include "platform/io.h"
#include "reader/plot_requests.h"
#include "reader/reader_state.h"

namespace rzolt {

namespace {

constexpr std::string_view UNIT_FILE = "C:\\ZOLT\\QV\\QVDATA\\UNIT.DAT";
constexpr int CH_UNIT = 345;

constexpr std::array<std::string_view, 4> TIME_LABELS{"(sec)", "(min)", "(hr) ", "(day)"};
constexpr std::array<std::string_view, 4> TEMPERATURE_LABELS{"(o C)", "(o F)", "(o R)", "(K)  "};

// The label of a code 1 to 4, matched exactly; another code keeps `label`.
void set_label(float code, const std::array<std::string_view, 4>& labels, std::string& label) {
    for (std::size_t k = 0; k < labels.size(); ++k)
        if (code == static_cast<float>(k + 1)) label = labels[k];
}

void skip_lines(int count) {
    std::string first_column;
    for (int line = 1; line <= count; ++line) platform::read_fmt(CH_UNIT, "(A1)", platform::text(first_column, 1));
}

}  // namespace

void READ_UNIT() {
    platform::open_channel(CH_UNIT, UNIT_FILE, platform::OpenMode::Old);
    skip_lines(4);
    platform::read_fmt(CH_UNIT, "(A80)", platform::text(UNITLB.TITLE, 80));
    skip_lines(10);
    // Force, length, time, energy and temperature; only two select a label.
    std::array<float, 5> codes{};
    platform::read_list(CH_UNIT, std::span<float>(codes));
    platform::close_channel(CH_UNIT);
    set_label(codes[2], TIME_LABELS, UNITLB.TIME);
    set_label(codes[4], TEMPERATURE_LABELS, UNITLB.TEMPER);
}

}  // namespace rzolt
