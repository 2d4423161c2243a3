// Small solver decks for the tests of both editions, written through the
// deck's own record table.  A TestDeck (3D) or TestDeck2D holds every record;
// complete() derives the counts from the lists, and a test may spoil any
// field afterwards to make a bad deck.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <algorithm>

#include "platform/io.h"
#include "solver/deck_format.h"

namespace decktest {

struct Pipe {
    solverdeck::PipeRec rec;
    std::vector<std::int32_t> wall;
};

struct Chain {
    solverdeck::ChainRec rec;
    std::vector<std::int32_t> nodes;
};

// The records in which the two decks differ.
struct Form3D {
    using Model = solverdeck::ModelCtl;
    using Bound = solverdeck::BoundCtl;
    using Node = solverdeck::NodeRec;
    using Element = solverdeck::ElementRec;
    using Fluid = solverdeck::FluidRec;
    static constexpr bool two_d = false;
    static constexpr const char* deck = "ZOT3IP.DAT";
};
struct Form2D {
    using Model = solverdeck::ModelCtl2D;
    using Bound = solverdeck::BoundCtl2D;
    using Node = solverdeck::NodeRec2D;
    using Element = solverdeck::ElementRec2D;
    using Fluid = solverdeck::FluidRec2D;
    static constexpr bool two_d = true;
    static constexpr const char* deck = "ZOT2IP.DAT";
};

template <class Form>
struct BasicDeck {
    using Edition = Form;
    std::string title = "TEST MODEL FOR THE SOLVER RUN CONTROL";
    typename Form::Model model{};
    // One step: the time-step loop ends at once, the tests here look at the
    // run control around it.
    solverdeck::StepCtl step{.NSTEP = 1, .NREFORM = 1, .MAXITER = 1, .ISPARE = 0};
    solverdeck::IterCtl iter{.TOLER = 0.001, .IRANGE = 0, .INODCK = 0, .RELAX = 1.0};
    std::int32_t NRANGE = 0;  // written when IRANGE >= 1
    std::vector<solverdeck::RangePair> ranges;
    std::int32_t NLRNODE = 0;  // written when INODCK >= 1
    std::vector<std::int32_t> check_nodes;
    solverdeck::PipeCtl pipe_ctl;
    typename Form::Bound bound;
    solverdeck::TableCtl table;
    solverdeck::TimeCtl time{.ISCHEME = 0, .IDT = 0, .TETA = 0.5, .DT = 0.25};
    solverdeck::OffsetCtl offset;
    std::vector<double> times;
    std::int32_t NTIME = 0;
    solverdeck::HistoryCtl history{.N_HPRT = 0, .N_HPM = 0, .NHSTEP = 1};
    std::vector<std::int32_t> history_elements, history_nodes;
    std::vector<typename Form::Node> nodes;
    std::vector<std::int32_t> jnt;
    std::vector<typename Form::Element> elements;
    std::vector<solverdeck::MaterialRec> materials;
    std::vector<typename Form::Fluid> fluids;
    std::vector<std::vector<double>> tif_rows, tfun_rows;
    std::vector<Pipe> pipes;
    std::vector<solverdeck::CvbsRow> cvbs;  // 3D: boundary-face rows
    std::vector<Chain> chains;              // 2D: boundary node chains
    std::vector<double> dts;

    // Counts from the lists (NUMNP, NCONT, NMAT, NPSET, NPIPE, MAXNODP, NPTS,
    // NumCVBS or NCONV and MAXNODC, NTROWS, NTFROWS, list counts).
    BasicDeck& complete();
    // Writes the deck to `path` through the record table.
    void write(const std::string& path) const;
};

using TestDeck = BasicDeck<Form3D>;
using TestDeck2D = BasicDeck<Form2D>;

// One time function, constant 1 over the run.
template <class Deck>
void with_time_table(Deck& deck) {
    deck.table.NTIMF = 1;
    deck.tif_rows = {{0.0, 1.0}, {100.0, 1.0}};
    deck.complete();
}

// A pipe along `wall` with fluid set 1 and the time table its inlet needs.
template <class Deck>
void add_pipe(Deck& deck, std::vector<std::int32_t> wall) {
    with_time_table(deck);
    deck.fluids.push_back({.J = 1, .FVOL = 1, .SPHL = 1, .ROL = 1, .HCL = 1, .DOL = 1, .PRL = 1});
    deck.pipes.push_back({.rec = {.IDP = 1, .MATP = 1, .IDFNP = 0, .NODP = static_cast<std::int32_t>(wall.size()),
                                  .FMP = 1.0},
                          .wall = std::move(wall)});
    deck.complete();
}

// Two hexahedra and a wedge on 16 nodes, one material, no loads.
TestDeck small_model();
// The 2D counterpart: a strip of two quadrilaterals and a triangle on 7
// nodes, counter-clockwise, one material, no loads.
TestDeck2D small_model_2d();


namespace {
constexpr int kUnit = 61;
}

template <class Form>
BasicDeck<Form>& BasicDeck<Form>::complete() {
    model.NUMNP = static_cast<std::int32_t>(nodes.size());
    model.NCONT = static_cast<std::int32_t>(elements.size());
    model.IRENUM = jnt.empty() ? 0 : 1;
    NRANGE = static_cast<std::int32_t>(ranges.size());
    NLRNODE = static_cast<std::int32_t>(check_nodes.size());
    pipe_ctl.NPIPE = static_cast<std::int32_t>(pipes.size());
    pipe_ctl.NPSET = static_cast<std::int32_t>(fluids.size());
    pipe_ctl.NPTS = 0;
    pipe_ctl.MAXNODP = 0;
    for (const Pipe& p : pipes) {
        pipe_ctl.NPTS += static_cast<std::int32_t>(p.wall.size());
        pipe_ctl.MAXNODP = std::max(pipe_ctl.MAXNODP, static_cast<std::int32_t>(p.wall.size()));
    }
    bound.NMAT = static_cast<std::int32_t>(materials.size());
    if constexpr (Form::two_d) {
        bound.NCONV = static_cast<std::int32_t>(chains.size());
        bound.MAXNODC = 0;
        for (const Chain& c : chains) bound.MAXNODC = std::max(bound.MAXNODC, static_cast<std::int32_t>(c.nodes.size()));
    } else {
        bound.NumCVBS = static_cast<std::int32_t>(cvbs.size());
    }
    table.NTROWS = static_cast<std::int32_t>(tif_rows.size());
    table.NTFROWS = static_cast<std::int32_t>(tfun_rows.size());
    NTIME = static_cast<std::int32_t>(times.size());
    history.N_HPRT = static_cast<std::int32_t>(history_elements.size());
    history.N_HPM = static_cast<std::int32_t>(history_nodes.size());
    return *this;
}

template <class Form>
void BasicDeck<Form>::write(const std::string& path) const {
    using namespace solverdeck;
    platform::open_channel(kUnit, path, platform::OpenMode::New);
    write_deck_record(kUnit, Title{title});
    write_deck_record(kUnit, model);
    write_deck_record(kUnit, step);
    write_deck_record(kUnit, iter);
    if (iter.IRANGE >= 1) {
        write_deck_record(kUnit, RangeCount{NRANGE});
        for (const RangePair& pair : ranges) write_deck_record(kUnit, pair);
    }
    if (iter.INODCK >= 1) {
        write_deck_record(kUnit, NodeCheckCount{NLRNODE});
        if (!check_nodes.empty()) {
            std::vector<std::int32_t> list = check_nodes;
            write_deck_record(kUnit, NodeCheckList{list});
        }
    }
    write_deck_record(kUnit, pipe_ctl);
    write_deck_record(kUnit, bound);
    write_deck_record(kUnit, table);
    write_deck_record(kUnit, time);
    write_deck_record(kUnit, offset);
    write_deck_record(kUnit, OutputTimesCount{NTIME});
    if (!times.empty()) {
        std::vector<double> list = times;
        write_deck_record(kUnit, OutputTimesList{list});
    }
    write_deck_record(kUnit, history);
    if (!history_elements.empty()) {
        std::vector<std::int32_t> list = history_elements;
        write_deck_record(kUnit, HistoryElements{list});
    }
    if (!history_nodes.empty()) {
        std::vector<std::int32_t> list = history_nodes;
        write_deck_record(kUnit, HistoryNodes{list});
    }
    for (const auto& node : nodes) write_deck_record(kUnit, node);
    if (!jnt.empty()) {
        std::vector<std::int32_t> list = jnt;
        write_deck_record(kUnit, JntRec{list});
    }
    for (const auto& element : elements) write_deck_record(kUnit, element);
    for (const MaterialRec& material : materials) write_deck_record(kUnit, material);
    for (const auto& fluid : fluids) write_deck_record(kUnit, fluid);
    for (std::vector<double> row : tif_rows) write_deck_record(kUnit, TifRow{row});
    for (std::vector<double> row : tfun_rows) write_deck_record(kUnit, TfunRow{row});
    for (const Pipe& pipe : pipes) {
        // The 2D deck has no comment line before a pipe group.
        if constexpr (!Form::two_d) write_deck_record(kUnit, PipeComment{"PIPE"});
        write_deck_record(kUnit, pipe.rec);
        std::vector<std::int32_t> wall = pipe.wall;
        write_deck_record(kUnit, PipeNodes{wall});
    }
    if (!cvbs.empty()) {
        write_deck_record(kUnit, CvbsComment{std::string(kCvbsComment)});
        for (const CvbsRow& row : cvbs) write_deck_record(kUnit, row);
    }
    for (const Chain& chain : chains) {
        write_deck_record(kUnit, chain.rec);
        std::vector<std::int32_t> list = chain.nodes;
        write_deck_record(kUnit, ChainNodes{list});
    }
    for (const double dt : dts) write_deck_record(kUnit, DtRec{dt});
    platform::close_channel(kUnit);
}

inline TestDeck small_model() {
    TestDeck deck;
    // A 2 x 1 x 1 block of hexahedra (nodes 1..12) and a wedge above the
    // first (faces 7, 8, 10 and 13, 14, 15); node 16 belongs to no element.
    // Slots 1-4 (1-3 of the wedge) lie on the upper face, counter-clockwise
    // seen from outside, which gives every element a positive Jacobian.
    const double xs[3] = {0.0, 1.0, 2.0};
    std::int32_t n = 0;
    for (int k = 0; k < 2; ++k) {
        for (int j = 0; j < 2; ++j) {
            for (int i = 0; i < 3; ++i) {
                ++n;
                deck.nodes.push_back({.N = n, .ID = 0, .IDF = 0, .X = xs[i], .Y = double(j), .Z = double(k),
                                      .T = 20.0, .CF = 1.0});
            }
        }
    }
    for (int extra = 0; extra < 4; ++extra) {
        ++n;
        deck.nodes.push_back({.N = n, .ID = 0, .IDF = 0, .X = double(extra % 2), .Y = double(extra / 2),
                              .Z = 2.0, .T = 20.0, .CF = 1.0});
    }
    deck.elements.push_back({.M = 1, .I = {7, 8, 11, 10, 1, 2, 5, 4}, .MATNO = 1, .IDH = 0, .ICVB = 0});
    deck.elements.push_back({.M = 2, .I = {8, 9, 12, 11, 2, 3, 6, 5}, .MATNO = 1, .IDH = 0, .ICVB = 0});
    deck.elements.push_back({.M = 3, .I = {13, 14, 15, 0, 7, 8, 10, 0}, .MATNO = 1, .IDH = 0, .ICVB = 0});
    deck.materials.push_back({.M = 1, .MATFN = 0, .XCON = 2.5, .SPH = 900.0, .RO = 2400.0, .HLAT = {0.0, 0.0, 0.0}});
    return deck.complete(), deck;
}

inline TestDeck2D small_model_2d() {
    TestDeck2D deck;
    // Nodes 1..3 at y = 0 and 4..6 at y = 1, x = 0, 1, 2; node 7 at (3, 0.5)
    // closes a triangle on the right; every element counter-clockwise.
    std::int32_t n = 0;
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 3; ++i) {
            ++n;
            deck.nodes.push_back({.N = n, .ID = 0, .IDF = 0, .X = double(i), .Y = double(j), .T = 20.0, .CF = 1.0});
        }
    }
    deck.nodes.push_back({.N = 7, .ID = 0, .IDF = 0, .X = 3.0, .Y = 0.5, .T = 20.0, .CF = 1.0});
    deck.model.IPLANE = 1;
    deck.elements.push_back({.M = 1, .I = {1, 2, 5, 4}, .MATNO = 1, .IDH = 0});
    deck.elements.push_back({.M = 2, .I = {2, 3, 6, 5}, .MATNO = 1, .IDH = 0});
    deck.elements.push_back({.M = 3, .I = {3, 7, 6, 0}, .MATNO = 1, .IDH = 0});
    deck.materials.push_back({.M = 1, .MATFN = 0, .XCON = 2.5, .SPH = 900.0, .RO = 2400.0, .HLAT = {0.0, 0.0, 0.0}});
    return deck.complete(), deck;
}


}  // namespace decktest
