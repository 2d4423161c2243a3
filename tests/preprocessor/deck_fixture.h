// A small model for the preprocessor's tests: two hexahedra on twelve nodes,
// one material, one fluid set, two pipes (one without nodes), two convection
// groups (one without elements), time and temperature functions and the
// output lists; or its plane form: two quadrilaterals on six nodes with two
// boundary node chains in place of the convection groups.  Tests change one value and write the card deck and the
// dimension file the way the input reader writes them.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/io.h"
#include "preprocessor/card_deck.h"

namespace kurvotest {

// The files of the data directory that the plot-command step reads: the unit
// system and the two text blocks that frame every plot block.
inline void write_plot_settings(const std::filesystem::path& data_dir) {
    std::ofstream(data_dir / "UNIT.DAT") << "\n\n\n\nSI\n\n\n\n\n\n\n\n\n\n\n1 2 1 1 1\n";
    std::ofstream(data_dir / "PLTD1.TXT") << "1\nPLOT FRAME\n";
    std::ofstream(data_dir / "PLTD2.TXT") << "1\nEND OF FRAME\n";
}

// A preprocessor's main program run in this process: how it ended (its
// program end is thrown) and what it wrote to standard error.  The error
// hook it installed and the channels it left open are cleared after it.
struct InProcessEnd {
    platform::ProgramExit end{-1, -1, {}};
    std::string err;
};
inline InProcessEnd run_in_process(const std::function<void()>& main_program) {
    InProcessEnd result;
    platform::set_exit_throws(true);
    testing::internal::CaptureStderr();
    try {
        main_program();
        platform::stop_normally();
    } catch (const platform::ProgramExit& e) {
        result.end = e;
    }
    result.err = testing::internal::GetCapturedStderr();
    platform::set_exit_throws(false);
    platform::set_error_hook(nullptr);
    platform::close_all_channels();
    return result;
}

struct NodeCard {
    int node, id, idf;
    float x, y, z, t, cf;
};
struct ElementCard {
    int nel;
    std::array<std::int32_t, 10> slots;  // I1..I8, MATNO, IDH
};
struct PipeCard {
    std::string title;
    int idp, matp, idfnp;
    float fmp;
    std::vector<std::int32_t> nodes;
};
struct ConvectionGroup {
    std::string title;
    int type, function1, function2, face;
    float factor1, factor2;
    std::vector<std::int32_t> elements;
};

// A boundary node chain of the 2D deck (card group 9.3).
struct ChainCard {
    std::string title;
    int idc, idfnc, idfnt;
    float fmc, fmt;
    std::vector<std::int32_t> nodes;
};

// The deck of the 3D edition by default; plane() gives the 2D deck of the
// same shape, written through the 2D records.
struct TestDeck {
    kurvo::DeckForm form = kurvo::kDeckForm3D;
    std::string title = "Two bricks with a cooling pipe";
    std::array<int, 5> card21{0, 0, 0, 1, 0};
    int NSTEP = 10, NREFORM = 1, MAXITER = 1, ISPARE = 1;
    float TOLER = 0.001f;
    int IRANGE = 1, INODCK = 1;
    float RELAX = 1.0f;
    int ISCHEME = 1;
    float TETA = 1.0f;
    int IDT = 1;
    float DT = 0.5f;
    std::vector<float> steps{0.5f, 1.0f, 2.0f};
    std::vector<std::array<float, 2>> ranges{{1.0f, 5.0f}};
    std::vector<std::int32_t> check_nodes{3, 7};
    std::vector<NodeCard> nodes;
    int element_count = -1;  // 5.1 count; -1: the number of element cards
    std::vector<std::string> material_titles{"Concrete"};
    std::vector<std::array<float, 6>> materials{{2.5f, 2400.0f, 1.0f, 0.0f, 0.0f, 0.0f}};
    std::vector<int> material_numbers{1};
    std::vector<int> material_functions{0};
    std::vector<ElementCard> elements;
    std::vector<int> fluid_numbers{1};
    std::vector<std::array<float, 6>> fluids{{1.0f, 4.18f, 1000.0f, 0.6f, 0.02f, 7.0f}};
    int IPIPOUT = 0;
    std::vector<PipeCard> pipes;
    std::vector<ConvectionGroup> groups;
    std::vector<ChainCard> chains;           // 2D only
    float scale = 1.0f, x_offset = 0.0f;     // the scale record (2D card 4.2)
    int NTIMF = 1, NTROWS = 2;
    std::vector<std::vector<float>> tif{{0.0f, 20.0f}, {10.0f, 30.0f}};
    int NTEMF = 1, NTFROWS = 2;
    std::vector<std::vector<float>> tfun{{0.0f, 2.0f, 2.1e6f}, {100.0f, 2.5f, 2.3e6f}};
    int NHSTEP = 1;
    std::vector<std::int32_t> element_history{2, 1};
    std::vector<std::int32_t> node_history{7, 3, 5};
    std::vector<float> output_times{2.0f, 1.0f};

    TestDeck() {
        int number = 0;
        for (int k = 0; k < 2; ++k)
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 3; ++i)
                    nodes.push_back({++number, 0, 0, float(i), float(j), float(k), 20.0f, 0.0f});
        // node = 1 + i + 3j + 6k
        elements.push_back({1, {1, 2, 5, 4, 7, 8, 11, 10, 1, 0}});
        elements.push_back({2, {2, 3, 6, 5, 8, 9, 12, 11, 1, 0}});
        pipes.push_back({"Pipe one", 1, 1, 0, 1.0f, {1, 2, 3}});
        pipes.push_back({"Pipe two", 1, 1, 0, 1.0f, {}});
        groups.push_back({"Top surface", 1, 1, 0, 6, 10.0f, 1.0f, {2, 1}});
        groups.push_back({"Nothing", 1, 1, 0, 5, 1.0f, 1.0f, {}});
    }

    // Two quadrilaterals side by side, nodes 1 + i + 3j at (i, j), a pipe
    // along the bottom, a chain along the bottom and one without nodes.
    static TestDeck plane() {
        TestDeck deck;
        deck.form = kurvo::kDeckForm2D;
        deck.title = "Two squares with a cooling pipe";
        deck.check_nodes = {3, 5};
        deck.node_history = {5, 3, 4};
        deck.nodes.clear();
        int number = 0;
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 3; ++i) deck.nodes.push_back({++number, 0, 0, float(i), float(j), 0.0f, 20.0f, 0.0f});
        deck.elements = {{1, {1, 2, 5, 4, 0, 0, 0, 0, 1, 0}}, {2, {2, 3, 6, 5, 0, 0, 0, 0, 1, 0}}};
        deck.groups.clear();
        deck.chains.push_back({"Bottom edge", 1, 1, 0, 10.0f, 1.0f, {1, 2, 3}});
        deck.chains.push_back({"Nothing", 1, 1, 0, 1.0f, 1.0f, {}});
        return deck;
    }
    // One long chain beside many short ones: a strip of `elements`
    // quadrilaterals, nodes 1 + i along y = 0 and elements + 2 + i along
    // y = 1, a flux chain along the whole bottom edge and `short_chains`
    // two-node convection chains along the top.  The chain table is as long
    // as the longest chain for every chain.
    static TestDeck long_strip(int elements, int short_chains) {
        TestDeck deck = plane();
        deck.title = "Strip with one long chain";
        const int row = elements + 1;
        deck.nodes.clear();
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < row; ++i)
                deck.nodes.push_back({1 + i + row * j, 0, 0, float(i), float(j), 0.0f, 20.0f, 0.0f});
        deck.elements.clear();
        for (int e = 1; e <= elements; ++e) deck.elements.push_back({e, {e, e + 1, row + e + 1, row + e, 0, 0, 0, 0, 1, 0}});
        deck.chains.clear();
        ChainCard bottom{"Heat flux along the bottom", 0, 1, 0, 5.0f, 0.0f, {}};
        for (int i = 1; i <= row; ++i) bottom.nodes.push_back(i);
        deck.chains.push_back(bottom);
        for (int k = 1; k <= short_chains; ++k)
            deck.chains.push_back({"Top edge", 1, 1, 1, 10.0f, 1.0f, {row + k, row + k + 1}});
        return deck;
    }

    bool plane_deck() const { return form.node_chains; }

    int numnp() const {
        int largest = 0;
        for (const auto& n : nodes) largest = std::max(largest, n.node);
        return largest;
    }

    // Writes MESSAGE.TMP through the card-deck table, on channel `unit`.
    void write_deck(const std::string& file, int unit = 50) const {
        using kurvo::DeckRecord;
        using kurvo::write_deck_record;
        using kurvo::write_deck_text;
        platform::open_channel(unit, file, platform::OpenMode::New);
        write_deck_text(unit, DeckRecord::Title, title);
        write_deck_record(unit, DeckRecord::Control21, card21[0], card21[1], card21[2], card21[3], card21[4]);
        write_deck_record(unit, DeckRecord::Control31, NSTEP, NREFORM, MAXITER, ISPARE, TOLER, IRANGE, INODCK,
                          RELAX);
        write_deck_record(unit, DeckRecord::Scheme32, ISCHEME, TETA);
        write_deck_record(unit, DeckRecord::TimeStep321, IDT, DT);
        if (IDT != 0) {
            write_deck_record(unit, DeckRecord::StepCount, static_cast<int>(steps.size()));
            write_deck_record(unit, DeckRecord::StepValues, steps);
        }
        if (IRANGE > 0) {
            write_deck_record(unit, DeckRecord::RangeCount, static_cast<int>(ranges.size()));
            for (const auto& r : ranges) write_deck_record(unit, DeckRecord::Range, r[0], r[1]);
        }
        if (INODCK > 0) {
            write_deck_record(unit, DeckRecord::NodeCheckCount, static_cast<int>(check_nodes.size()));
            if (!check_nodes.empty()) write_deck_record(unit, DeckRecord::NodeCheckList, check_nodes);
        }
        write_deck_record(unit, DeckRecord::NodeCount, static_cast<int>(nodes.size()));
        write_deck_record(unit, DeckRecord::Scale, scale, x_offset);
        for (const auto& n : nodes) {
            if (plane_deck())
                write_deck_record(unit, DeckRecord::Node2D, n.node, n.id, n.idf, n.x, n.y, n.t, n.cf);
            else
                write_deck_record(unit, DeckRecord::Node, n.node, n.id, n.idf, n.x, n.y, n.z, n.t, n.cf);
        }
        const int count = element_count >= 0 ? element_count : static_cast<int>(elements.size());
        write_deck_record(unit, DeckRecord::ElementCount, count);
        if (kurvo::deck_has_materials(count)) {
            write_deck_record(unit, DeckRecord::MaterialCount, static_cast<int>(materials.size()));
            for (std::size_t m = 0; m < materials.size(); ++m) {
                write_deck_text(unit, DeckRecord::MaterialTitle, material_titles[m]);
                const auto& v = materials[m];
                write_deck_record(unit, DeckRecord::Material, material_numbers[m], material_functions[m], v[0],
                                  v[1], v[2], v[3], v[4], v[5]);
            }
            for (const auto& e : elements) {
                const auto& v = e.slots;
                if (plane_deck())
                    write_deck_record(unit, DeckRecord::Element2D, e.nel, v[0], v[1], v[2], v[3], v[8], v[9]);
                else
                    write_deck_record(unit, DeckRecord::Element, e.nel, std::span<const std::int32_t>(v));
            }
        }
        write_deck_record(unit, DeckRecord::FluidSetCount, static_cast<int>(fluids.size()));
        for (std::size_t s = 0; s < fluids.size(); ++s) {
            write_deck_text(unit, DeckRecord::FluidSetTitle, "Water");
            const auto& v = fluids[s];
            write_deck_record(unit, form.fluid_set, fluid_numbers[s], v[0], v[1], v[2], v[3], v[4], v[5]);
        }
        write_deck_record(unit, DeckRecord::PipeCount, static_cast<int>(pipes.size()), IPIPOUT);
        for (const auto& p : pipes) {
            write_deck_text(unit, DeckRecord::PipeTitle, p.title);
            write_deck_record(unit, DeckRecord::Pipe, p.idp, p.matp, p.idfnp, static_cast<int>(p.nodes.size()),
                              p.fmp);
            write_deck_record(unit, DeckRecord::PipeNodes, p.nodes);
        }
        if (plane_deck()) {
            write_deck_record(unit, DeckRecord::ChainCount, static_cast<int>(chains.size()));
            for (const auto& c : chains) {
                write_deck_text(unit, DeckRecord::ChainTitle, c.title);
                write_deck_record(unit, DeckRecord::ChainHead, c.idc, c.idfnc, c.idfnt,
                                  static_cast<int>(c.nodes.size()), c.fmc, c.fmt);
                write_deck_record(unit, DeckRecord::ChainNodes, c.nodes);
            }
        } else {
            write_deck_record(unit, DeckRecord::ConvectionCount, static_cast<int>(groups.size()));
        }
        for (const auto& g : groups) {
            write_deck_text(unit, DeckRecord::ConvectionTitle, g.title);
            write_deck_record(unit, DeckRecord::ConvectionHead, g.type, g.function1, g.function2, g.face,
                              static_cast<int>(g.elements.size()));
            write_deck_record(unit, DeckRecord::ConvectionFactors, g.factor1, g.factor2);
            write_deck_record(unit, DeckRecord::ConvectionElements, g.elements);
        }
        write_deck_record(unit, DeckRecord::TimeFunctionCounts, NTIMF, NTROWS);
        if (NTIMF > 0 && NTROWS > 0)
            for (const auto& row : tif) write_deck_record(unit, DeckRecord::TimeFunctionRow, row);
        write_deck_record(unit, DeckRecord::TempFunctionCounts, NTEMF, NTFROWS);
        if (NTEMF > 0 && NTFROWS > 0)
            for (const auto& row : tfun) write_deck_record(unit, DeckRecord::TempFunctionRow, row);
        write_deck_record(unit, DeckRecord::HistoryInterval, NHSTEP);
        write_deck_record(unit, DeckRecord::ElementHistoryCount, static_cast<int>(element_history.size()));
        if (!element_history.empty()) write_deck_record(unit, DeckRecord::ElementHistoryList, element_history);
        write_deck_record(unit, DeckRecord::NodeHistoryCount, static_cast<int>(node_history.size()));
        if (!node_history.empty()) write_deck_record(unit, DeckRecord::NodeHistoryList, node_history);
        write_deck_record(unit, DeckRecord::OutputTimeCount, static_cast<int>(output_times.size()));
        if (!output_times.empty()) write_deck_record(unit, DeckRecord::OutputTimeList, output_times);
        write_deck_record(unit, DeckRecord::PlotHead, 0);  // end of card group 11
        platform::write_fmt(unit, "(20(I5,1X))", 0);  // end of card group 12
        platform::close_channel(unit);
    }

    // KEYDIM.TMP with the counts of this deck, in the layout of its edition.
    std::string dimension_file() const {
        std::size_t longest = 0, rows = 0, longest_chain = 0;
        for (const auto& p : pipes) longest = std::max(longest, p.nodes.size());
        for (const auto& g : groups) rows += g.elements.size();
        for (const auto& c : chains) longest_chain = std::max(longest_chain, c.nodes.size());
        const int ncont = element_count >= 0 ? element_count : static_cast<int>(elements.size());
        const auto n = [](auto value) { return std::to_string(value); };
        if (plane_deck())
            return "0 0\n" + n(numnp()) + " " + n(ncont) + " 0 0\n" + n(fluids.size()) + " " + n(steps.size()) +
                   " " + n(materials.size()) + "\n" + n(pipes.size()) + " " + n(longest) + " " + n(chains.size()) +
                   " " + n(longest_chain) + "\n" + n(NTIMF) + " " + n(NTROWS) + " " + n(NTEMF) + " " +
                   n(NTFROWS) + "\n" + n(element_history.size()) + " " + n(node_history.size()) + " " +
                   n(output_times.size()) + "\n";
        return "0 0\n" + std::to_string(numnp()) + " " + std::to_string(ncont) + " 0 0\n" +
               std::to_string(fluids.size()) + " " + std::to_string(steps.size()) + "\n" +
               std::to_string(materials.size()) + " " + std::to_string(pipes.size()) + " " +
               std::to_string(rows) + " " + std::to_string(longest) + "\n" + std::to_string(NTIMF) + " " +
               std::to_string(NTROWS) + " " + std::to_string(NTEMF) + " " + std::to_string(NTFROWS) + "\n" +
               std::to_string(element_history.size()) + " " + std::to_string(node_history.size()) + " " +
               std::to_string(output_times.size()) + "\n";
    }
};

}  // namespace kurvotest
