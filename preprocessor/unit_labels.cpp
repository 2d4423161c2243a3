// READ_UNIT: the unit labels of the plot texts from UNIT.DAT.  No program of
// the system writes that file; the front end keeps it.  Only the length, time
// and temperature codes give labels the plots use; the force and energy codes
// are read with them and left alone.
#include "preprocessor/unit_labels.h"

#include <array>

#include "platform/io.h"

namespace kurvo {

UnitLabels UNITL;

namespace {
constexpr int kUnitChannel = 95;
constexpr char kUnitFile[] = "C:\\ZOLT\\QV\\QVDATA\\UNIT.DAT";

constexpr std::array<std::string_view, 4> kLengthLabels{"cm", " m", "in", "ft"};
constexpr std::array<std::string_view, 4> kTimeLabels{"(sec)", "(min)", "(hr) ", "(day)"};
constexpr std::array<std::string_view, 4> kTemperatureLabels{"(o C)", "(o F)", "(o R)", "(K)  "};

// A code names a unit only when it is 1.0, 2.0, 3.0 or 4.0 exactly.
std::string_view label_of(const std::array<std::string_view, 4>& labels, float code) {
    for (std::size_t k = 0; k < labels.size(); ++k)
        if (code == static_cast<float>(k + 1)) return labels[k];
    return {};
}

void set_label(std::string& label, std::string_view from_code) {
    if (!from_code.empty()) label = std::string(from_code);
}

void pass_over_lines(int count) {
    std::string first;
    for (int line = 0; line < count; ++line) platform::read_fmt(kUnitChannel, "(A1)", platform::text(first, 1));
}
}  // namespace

std::string_view length_label(float code) { return label_of(kLengthLabels, code); }
std::string_view time_label(float code) { return label_of(kTimeLabels, code); }
std::string_view temperature_label(float code) { return label_of(kTemperatureLabels, code); }

void READ_UNIT() {
    UNITL = UnitLabels{};
    platform::open_channel(kUnitChannel, kUnitFile, platform::OpenMode::Old);
    pass_over_lines(4);
    std::string system_title;  // the unit system's name; the plots do not show it
    platform::read_fmt(kUnitChannel, "(A80)", platform::text(system_title, 80));
    pass_over_lines(10);
    float force = 0.0f, length = 0.0f, time = 0.0f, energy = 0.0f, temperature = 0.0f;
    platform::read_list(kUnitChannel, force, length, time, energy, temperature);
    platform::close_channel(kUnitChannel);

    set_label(UNITL.length, length_label(length));
    set_label(UNITL.time, time_label(time));
    set_label(UNITL.temperature, temperature_label(temperature));
}

}  // namespace kurvo
