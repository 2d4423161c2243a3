// The input reader's two plot outputs beside the card deck.  DEFAULT_XYPLOT
// writes default x-y plot requests, a temperature curve over time for each
// of the first two listed elements and nodes, as an annotated plot-request
// file ..\DefaultXY.Pos and its comment-free copy DefaultXY.Tmp, which card
// group 12 reads when the user asks for no x-y plot.  WRITE_PLOTI tells the
// front end at the end of the run which kinds of plot were asked for.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "platform/io.h"
#include "reader/card_reading.h"
#include "reader/plot_requests.h"
#include "reader/reader_state.h"

namespace rzolt {

namespace {

constexpr int CH_DEFAULT = 347;  // ..\DefaultXY.Pos while it is written
constexpr int CH_PLOTI = 78;
constexpr std::string_view DEFAULT_FILE = "..\\DefaultXY.Pos";
constexpr std::string_view DEFAULT_COPY = "DefaultXY.Tmp";

// Requests for at most this many elements and nodes.
constexpr int DEFAULT_CURVES = 2;

constexpr std::array<std::string_view, 7> PLOT_2D_HEADER{
    "**************************************************", "*                                                *",
    "*         POST FILE: PLOT-2D PLOT                *", "*         NPTYPE                                 *",
    "*                                                *", "**************************************************",
    "*         ",
};

// The header of the element requests (card 12.2) or the node requests
// (card 12.3); they differ only in line 4.
constexpr std::array<std::string_view, 10> PLOT_XY_HEADER{
    "**************************************************", "*                                                *",
    "*         POST FILE: PLOT-XY PLOT                *", "",
    "*                                                *", "**************************************************",
    "*                                                *", "* Note: For Title and Units,                     *",
    "*       refer to  C:\\ZOLT\\QV\\QVDATA\\UNIT.DAT     *", "*         ",
};
constexpr std::array<std::string_view, 2> PLOT_XY_TYPE_LINE{
    "*         IPTYPE = 1 (CARD 12.2)                 *", "*         IPTYPE = 2 (CARD 12.3)                 *"};

// The end of the mesh and contour requests (card 11.1 of 0) and of the x-y
// requests (card 12.1 of 0); they differ in lines 5, 7 and 8.
constexpr std::array<std::string_view, 10> PLOT_END{
    "*                      ", "*=================================================",
    "*                      ", "*                      ",
    "",                        "*                      ",
    "",                        "",
    "    0                  ", "*                      ",
};
constexpr std::array<std::string_view, 3> PLOT_2D_END_LINES{"* End of PLOT-2D Plot  ", "* Card 11.1            ",
                                                             "*  NPTYPE  IHOR  IVER  "};
constexpr std::array<std::string_view, 3> PLOT_XY_END_LINES{"* End of PLOT-XY Plot  ", "* Card 12.1            ",
                                                             "*  IPTYPE              "};

// What an element block and a node block of the default requests differ in.
struct CurveBlock {
    std::string_view iptype;      // card 12.1
    std::string_view group;       // "2" for cards 12.2.x, "3" for 12.3.x
    std::string_view count_name;  // heading of card 12.x.2
    std::string_view item_name;   // heading of card 12.x.3
};
constexpr CurveBlock ELEMENT_BLOCK{"    1                                   ", "2",
                                   "*  NUMBER OF ELEMENTS                   ", "*  ELEMENT NO                           "};
constexpr CurveBlock NODE_BLOCK{"    2                                   ", "3",
                                "*  NUMBER OF NODES                      ", "*  NODE NO                              "};

void write_line(std::string_view line) { platform::write_fmt(CH_DEFAULT, "(A)", line); }

// The heading "* Card 12.x.n" of a block, 40 columns.
void card_heading(const CurveBlock& block, int card) {
    std::string heading = "* Card 12." + std::string(block.group) + "." + std::to_string(card);
    heading.resize(40, ' ');
    write_line(heading);
}

void write_end(const std::array<std::string_view, 3>& own_lines) {
    for (std::size_t k = 0; k < PLOT_END.size(); ++k) {
        if (k == 4)
            write_line(own_lines[0]);
        else if (k == 6 || k == 7)
            write_line(own_lines[k - 5]);
        else
            write_line(PLOT_END[k]);
    }
}

// One request for a temperature curve over time of element or node `item`,
// with the title and the axis labels of the unit system.  A title that
// begins with "*" gets a leading blank, so that it stays a card of the
// request and not a comment.
void curve_block(const CurveBlock& block, int item) {
    write_line("*                                       ");
    write_line("* Card 12.1                             ");
    write_line("*  IPTYPE                               ");
    write_line(block.iptype);
    card_heading(block, 1);
    write_line("*  IPLOT                                ");
    write_line("    0                                   ");
    card_heading(block, 2);
    write_line(block.count_name);
    write_line("    1                                   ");
    card_heading(block, 3);
    write_line(block.item_name);
    platform::write_fmt(CH_DEFAULT, "(I5)", item);
    card_heading(block, 4);
    write_line("*  NDPG                                 ");
    write_line("    1                                   ");
    card_heading(block, 5);
    write_line("*  Kx        Ky                         ");
    write_line("*  --        --                         ");
    write_line("*  TIME      TEMPERATURE                ");
    write_line("   1         31                         ");
    write_line("*                                       ");
    card_heading(block, 6);
    write_line("*  TMFAC  TPFAC                         ");
    write_line("    1.0    1.0                          ");
    card_heading(block, 7);
    write_line("*-------------------------------------------------");
    write_line("*  TITLE                                ");
    if (UNITLB.TITLE.starts_with('*'))
        platform::write_fmt(CH_DEFAULT, "(1X,A80)", UNITLB.TITLE);
    else
        platform::write_fmt(CH_DEFAULT, "(A80)", UNITLB.TITLE);
    write_line("*  X - LABEL                            ");
    platform::write_fmt(CH_DEFAULT, "(' Time ',A5)", UNITLB.TIME);
    write_line("*  Y - LABEL                            ");
    platform::write_fmt(CH_DEFAULT, "(' Temperature ',A5)", UNITLB.TEMPER);
    write_line("*=================================================");
}

// The header of the element or node requests and one block for each of
// the first list entries.
template <std::size_t N>
void curve_requests(const CurveBlock& block, std::size_t header_type, int listed, const std::array<int, N>& list) {
    const int blocks = std::min(listed, DEFAULT_CURVES);
    if (blocks == 0) return;
    for (std::size_t k = 0; k < PLOT_XY_HEADER.size(); ++k)
        write_line(k == 3 ? PLOT_XY_TYPE_LINE[header_type] : PLOT_XY_HEADER[k]);
    for (int i = 0; i < blocks; ++i) curve_block(block, list[static_cast<std::size_t>(i)]);
}

}  // namespace

void DEFAULT_XYPLOT() {
    if (OUTLST.NLELEM == 0 && OUTLST.NLNODE == 0) {
        PLOTFL.IDEFXY = 0;
        return;
    }
    platform::close_channel(CH_DEFAULT);
    platform::open_channel(CH_DEFAULT, DEFAULT_FILE, platform::OpenMode::New);
    PLOTFL.IDEFXY = 1;
    READ_UNIT();

    for (std::string_view line : PLOT_2D_HEADER) write_line(line);
    write_end(PLOT_2D_END_LINES);
    curve_requests(ELEMENT_BLOCK, 0, OUTLST.NLELEM, OUTLST.LELEM);
    curve_requests(NODE_BLOCK, 1, OUTLST.NLNODE, OUTLST.LNODE);
    write_end(PLOT_XY_END_LINES);
    platform::close_channel(CH_DEFAULT);

    platform::close_channel(CH_POST);
    platform::close_channel(CH_POST_COPY);
    platform::open_channel(CH_POST, DEFAULT_FILE, platform::OpenMode::Old);
    platform::open_channel(CH_POST_COPY, DEFAULT_COPY, platform::OpenMode::New);
    CKCOMT(CH_POST, CH_POST_COPY);
    platform::close_channel(CH_POST);
    platform::close_channel(CH_POST_COPY);
}

void WRITE_PLOTI() {
    platform::close_channel(CH_PLOTI);
    platform::open_channel(CH_PLOTI, "PLOTI.DAT", platform::OpenMode::New);
    platform::write_fmt(CH_PLOTI, "(20(I5,1X))", PLOTFL.IPLT2D > 0 ? 1 : -1, PLOTFL.IPLT2D,
                        PLOTFL.IPLTXY > 0 ? 1 : -1, PLOTFL.IPLTXY, -1, 0, 1, 1);
    platform::close_channel(CH_PLOTI);
}

}  // namespace rzolt
