// The unit labels of the plot texts.  UNIT.DAT in the data directory names
// the user's unit system by five codes (force, length, time, energy,
// temperature); the plot-command writer labels a plot with them when a request
// asks for the configured units.
#pragma once

#include <string>
#include <string_view>

namespace kurvo {

// The three labels the plot texts use, fixed-width with their blanks.  They
// start as blanks, so a code that names no unit leaves a blank label.
struct UnitLabels {
    std::string length = std::string(2, ' ');       // "cm", " m", "in", "ft"
    std::string time = std::string(5, ' ');         // "(sec)", "(min)", "(hr) ", "(day)"
    std::string temperature = std::string(5, ' ');  // "(o C)", "(o F)", "(o R)", "(K)  "
};
extern UnitLabels UNITL;

// The label of one unit code (1.0 to 4.0 exactly); empty for any other code.
std::string_view length_label(float code);
std::string_view time_label(float code);
std::string_view temperature_label(float code);

// Reads the five codes of C:\ZOLT\QV\QVDATA\UNIT.DAT (after fifteen lines of
// text, the fifth the unit system's title) and sets the length, time and
// temperature labels; a code outside 1 to 4 leaves its label blank.  A missing
// or unreadable file ends the run through the file layer's error path.
void READ_UNIT();

}  // namespace kurvo
