// What tells one build of the preprocessor from another: the edition's file
// names (3D "Kurvo_T3" and "ZOT3IP.DAT", 2D "Kurvo_T2" and "ZOT2IP.DAT"), its
// dimension-file layout, banner, size-error headers, card-deck records and
// edition code, and the differences of the earlier builds (KurvoT3w and
// KurvoT3, KurvoT2w and KurvoT2) from KurvoT3i and KurvoT2i.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "preprocessor/card_deck.h"
#include "preprocessor/dimension_file.h"

namespace kurvo {

// The node and element lines of the mesh listing.
struct ListingLayout {
    std::string_view node_heading;     // a format of text only
    std::string_view node_record;      // node, ID, IDF, the coordinates, T, CF
    std::string_view element_heading;  // one free-format text
    std::string_view element_record;   // element, its node slots, MATNO, IDH
};
inline constexpr ListingLayout kListing3D{
    "('   NODE   ID  IDF            XC            YC            ZC ','            T            CF ')",
    "(1X,I6,2I5,1X,5(E13.6,1X))",
    "   NEL      I1     I2     I3     I4     I5     I6     I7     I8MATNO IDH",
    "(9(1X,I6),2I5)",
};
inline constexpr ListingLayout kListing2D{
    "('   NODE   ID  IDF            XC            YC             T ','           CF ')",
    "(1X,I6,2I5,1X,4(E13.6,1X))",
    "   NEL      I      J      K      L MATNO IDH",
    "(5(1X,I6),2I5)",
};

struct Edition {
    std::string_view debug_control;  // debug control card in the data directory's DEBUG folder
    std::string_view trace_file;     // checkpoint trace in the working directory
    std::string_view settings_file;  // memory mode in the data directory's Kurvo folder
    DimensionLayout keydim;          // the records of KEYDIM.TMP
    std::string_view solver_deck;    // the solver deck in the working directory
    std::array<std::string_view, 5> banner;  // five free-format console lines
    // First lines of the size errors of the deck passes: too many nodes,
    // too many element cards, too many elements in all.
    std::string_view node_limit_header;
    std::string_view element_limit_header;
    std::string_view element_total_header;
    DeckForm deck_form = kDeckForm3D;  // the edition's records of the card deck
    // The edition code: first value of PLT3DI.DAT and PLTXYI.DAT, and the
    // code the plot requests are written with.
    int plot_code = 6;
    int time_list_channel = 8;  // TimeList.Dat
    // Checkpoint 20.10 comes before the time-step records of the solver deck.
    bool checkpoint_before_steps = true;
    // Checkpoint 0.34 follows the fourth array created again before pass 2.
    bool checkpoint_fourth_array = false;
    ListingLayout listing = kListing3D;  // the mesh listing's node and element lines
};

inline constexpr Edition kEdition3D{
    "C:\\ZOLT\\QV\\QVDATA\\DEBUG\\Kurvo_T3.dat",
    "Kurvo_T3.deb",
    "C:\\ZOLT\\QV\\QVDATA\\Kurvo\\Kurvo_T3.dat",
    kKeydim3D,
    "ZOT3IP.DAT",
    {"                        ", " Program is running ... ", " Please wait ... .....", " ", " "},
    "************* ERROR IN THE USER INPUT ************",
    "************* ERROR IN THE USER INPUT ************",
    "************* ERROR IN THE USER INPUT **************",
};

inline constexpr Edition kEdition2D{
    .debug_control = "C:\\ZOLT\\QV\\QVDATA\\DEBUG\\Kurvo_T2.dat",
    .trace_file = "Kurvo_T2.deb",
    .settings_file = "C:\\ZOLT\\QV\\QVDATA\\Kurvo\\Kurvo_T2.dat",
    .keydim = kKeydim2D,
    .solver_deck = "ZOT2IP.DAT",
    .banner = {" ", "Program is running ... ", "Please wait ...  .....", " ", " "},
    .node_limit_header = "************* ERROR IN THE USER INPUT **************",
    .element_limit_header = "************ ERROR IN THE USER INPUT **************",
    .element_total_header = "************* ERROR IN THE USER INPUT **************",
    .deck_form = kDeckForm2D,
    .plot_code = 1,
    .time_list_channel = 89,
    .checkpoint_before_steps = false,
    .listing = kListing2D,
};

// The 2D edition as its earlier builds have it: KurvoT2w writes TimeList.Dat
// on channel 8 and passes checkpoint 20.10 before the time steps; KurvoT2
// waits with a shorter line.
consteval Edition edition2d_w() {
    Edition e = kEdition2D;
    e.time_list_channel = 8;
    e.checkpoint_before_steps = true;
    e.checkpoint_fourth_array = true;
    return e;
}
consteval Edition edition2d_fixed() {
    Edition e = kEdition2D;
    e.banner[2] = "Please wait ...  ";
    return e;
}

// The neighbour-table bound of the current builds: a 64-bit program keeps far
// more neighbour entries in memory than a 32-bit one.
inline constexpr std::int64_t kNeighbourBound = sizeof(void*) >= 8 ? 10'000'000'000LL : 200'000'000LL;

struct Build {
    Edition edition = kEdition3D;
    // Which value of the settings file is the memory mode (1-based); 0: the
    // build reads neither the settings file nor the dimension file and works
    // in tables of fixed capacity.
    int memory_mode_value = 3;
    std::int64_t MTOTL = kNeighbourBound;
    // Arrays the renumbering releases in memory mode 0.
    int released_arrays = 3;
    // The size errors of the deck passes end with stop code 100 instead of
    // 301, 501 and 801.
    bool size_errors_stop_100 = false;
    // Checkpoint 13.0 is written also when there are no convection groups.
    bool checkpoint_13_always = false;
    // Renumbering and the second reading of the card deck run only when
    // card 2.1 field 2 is 1.
    bool renumber_on_request = false;
    // The axis lines of the plot blocks are written as two reals "(7F10.2)"
    // instead of the literal 30-character line.
    bool axis_lines_as_reals = false;
};

inline constexpr Build kBuildT3i{};
inline constexpr Build kBuildT3w{kEdition3D, 1, 200'000'000LL, 4, true, true, false};
inline constexpr Build kBuildT3{kEdition3D, 0, 2'831'540LL, 0, true, false, true, true};

inline constexpr Build kBuildT2i{kEdition2D};
inline constexpr Build kBuildT2w{edition2d_w(), 1, 200'000'000LL, 4};
inline constexpr Build kBuildT2{edition2d_fixed(), 0, 2'731'540LL, 0};

}  // namespace kurvo
