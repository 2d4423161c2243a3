#include "reader/project_files.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/io.h"
#include "reader/card_places.h"
#include "reader/card_reading.h"
#include "reader/reader_state.h"
#include "reader/status.h"

namespace rzolt {

namespace {

constexpr int BACKSLASH_COLUMNS = 30;  // a backslash here marks a name with a path
constexpr int KEPT_COLUMNS = 129;      // columns of a bare name that are kept
constexpr std::string_view MESH_HEADER_FORM = "  TWO HEADING LINES, THEN FOUR WHOLE NUMBERS, NODES FIRST";

// Whether a name of the project file carries a path: a backslash in its
// first 30 columns.  FILEPATH then uses it as it stands.
bool names_a_path(std::string_view name) {
    return name.substr(0, BACKSLASH_COLUMNS).find('\\') != std::string_view::npos;
}

// The next line of the project file that is not a comment, whole, and where
// it stands; the end of the file ends the run, naming the file whose name
// was still to come.
std::string next_project_line(int IU, std::string_view file_kind, CardPlace& place) {
    std::string line;
    do {
        place = NEXT_PLACE(IU);
        if (platform::try_read_record(IU, line) != platform::IoStatus::Ok)
            EARLY_END_STOP(file_name_of(platform::channel_name(IU)),
                           " THE PROJECT FILE ENDS BEFORE THE " + std::string(file_kind) + " FILE NAME");
        if (!line.empty() && line.back() == '\r') line.pop_back();
    } while (!line.empty() && line[0] == '*');
    return line;
}

// A name that runs past the columns FILEPATH keeps (129, or all 132 of a
// name with a path) would lose its end, and another file would be read, or
// none found: it is refused at its line, with the limit.
void check_name_length(std::string_view line, std::string_view file_kind, const CardPlace& place) {
    const auto kept = static_cast<std::size_t>(names_a_path(line) ? CARD_COLUMNS : KEPT_COLUMNS);
    const std::size_t end = line.find_last_not_of(' ');
    if (end == std::string_view::npos || end < kept) return;
    size_limit_stop_at(place, " A FILE NAME IS LIMITED TO " + std::to_string(kept) + " COLUMNS: THE " +
                                  std::string(file_kind) + " FILE NAME RUNS TO COLUMN " + std::to_string(end + 1));
}

// One pair of the project file: a heading line, then the line holding the name.
std::string read_name_pair(int IU, std::string_view file_kind) {
    CardPlace place;
    next_project_line(IU, file_kind, place);  // heading, its text is not used
    const std::string line = next_project_line(IU, file_kind, place);
    check_name_length(line, file_kind, place);
    std::string name = columns_132(line);
    FILEPATH(name);
    return name;
}

// The mesh header that the read of its four counts failed on: its values
// are taken again as that read takes them, from its first line on across
// lines.  A value that is not a whole number is refused by its place among
// the counts, at its own line; a line after the first that opens with text (the node block's
// heading) ends the header, which then holds fewer counts than the four it
// needs.  Ends the run.
[[noreturn]] void refuse_mesh_header(int IU) {
    const std::vector<std::string> form = {std::string(MESH_HEADER_FORM)};
    platform::rewind_channel(IU);
    CardColumns heading;
    for (int line = 1; line <= 2; ++line) READ_CARD_COLUMNS_OR_FAIL(IU, heading);
    int whole = 0;
    std::string line;
    for (bool first_line = true; whole < 4; first_line = false) {
        const CardPlace place = NEXT_PLACE(IU);
        if (platform::try_read_record(IU, line) != platform::IoStatus::Ok) break;
        const std::vector<std::string> values = line_values(line);
        for (std::size_t k = 0; k < values.size() && whole < 4; ++k) {
            int count = 0;
            if (platform::read_list_from(values[k], count) == platform::IoStatus::Ok) {
                ++whole;
                continue;
            }
            if (!first_line && k == 0)
                CARD_ERROR(" " + std::to_string(whole) + " WHOLE NUMBERS, FOUR ARE NEEDED", form);
            CARD_ERROR_AT(CURRENT_CARD.label, place, " COUNT " + std::to_string(whole + 1) + " IS NOT A WHOLE NUMBER",
                          form);
        }
    }
    if (whole < 4) CARD_ERROR(" " + std::to_string(whole) + " WHOLE NUMBERS, FOUR ARE NEEDED", form);
    CARD_ERROR(" ITS COUNTS ARE NOT WHOLE NUMBERS", form);
}

}  // namespace

std::string columns_132(std::string_view text) {
    std::string columns(text.substr(0, CARD_COLUMNS));
    columns.resize(CARD_COLUMNS, ' ');
    return columns;
}

std::string file_name_of(std::string_view name) {
    const std::size_t end = name.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(name.substr(0, end + 1));
}

void FILEPATH(std::string& NAME) {
    NAME = columns_132(NAME);
    if (names_a_path(NAME)) return;

    const std::size_t leading_blanks = std::min(NAME.find_first_not_of(' '), NAME.size());
    std::string kept;
    if (leading_blanks < KEPT_COLUMNS) kept = NAME.substr(leading_blanks, KEPT_COLUMNS - leading_blanks);
    NAME = columns_132("..\\" + kept);
}

void FILETYPE(int IU, int IUMESH, int IUTMPMESH, int IUPOST, int IUTMPPOST) {
    FILES.mesh = read_name_pair(IU, "MESH");
    FILES.model = read_name_pair(IU, "MODEL");
    FILES.post = read_name_pair(IU, "PLOT-REQUEST");
    platform::close_channel(IU);

    platform::open_channel(IUMESH, file_name_of(FILES.mesh), platform::OpenMode::Old);
    platform::open_channel(IUTMPMESH, "TEMPMESH.TMP", platform::OpenMode::New);
    platform::open_channel(IUPOST, file_name_of(FILES.post), platform::OpenMode::Old);
    platform::open_channel(IUTMPPOST, "TEMPPOST.TMP", platform::OpenMode::New);
    CKCOMT(IUMESH, IUTMPMESH);
    CKCOMT(IUPOST, IUTMPPOST);
    platform::close_channel(IUMESH);
    platform::close_channel(IUPOST);
    platform::close_channel(IUTMPPOST);

    READ_MESH_HEADER(IUTMPMESH);
}

void READ_MESH_HEADER(int IU) {
    CardColumns heading;
    for (int line = 1; line <= 2; ++line) {
        if (READ_CARD_COLUMNS(IU, heading) != platform::IoStatus::Ok)
            EARLY_END_STOP(file_name_of(FILES.mesh), " THE MESH FILE ENDS WITHIN ITS TWO HEADING LINES");
    }
    // The four counts, read free-format; a count that is not a whole number
    // (a heading line too many or too few, a letter) is refused as a card.
    START_CARD(IU, "MESH HEADER");
    MESHHD.place = CURRENT_CARD.place;
    std::string first_line;
    if (platform::try_read_record(IU, first_line) != platform::IoStatus::Ok)
        CARD_ERROR(" THE FILE ENDS BEFORE ITS COUNTS", {std::string(MESH_HEADER_FORM)});
    platform::backspace_channel(IU);
    if (platform::try_read_list(IU, MESHHD.NUMNP, MESHHD.unused[0], MESHHD.unused[1], MESHHD.unused[2]) ==
        platform::IoStatus::Ok)
        return;
    refuse_mesh_header(IU);
}

}  // namespace rzolt
