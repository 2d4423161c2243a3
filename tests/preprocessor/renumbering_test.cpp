// Node renumbering: the neighbour lists, the search from every start node
// against a plain form of the rule, and the whole step with its files.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "platform/io.h"
#include "preprocessor/main_program.h"
#include "preprocessor/renumbering.h"
#include "tests/support/temp_run.h"

namespace {

using Element = std::vector<std::int32_t>;  // up to eight node slots, 0 for an empty one

struct Mesh {
    int numnp = 0;
    std::vector<Element> elements;
    std::vector<std::int16_t> active;  // 1 active, -1 inactive
    std::vector<std::int32_t> ixe;

    Mesh(int n, std::vector<Element> e) : numnp(n), elements(std::move(e)), active(elements.size(), 1) {}
    platform::View2<std::int32_t> table() {
        ixe.assign(8 * elements.size(), 0);
        for (std::size_t e = 0; e < elements.size(); ++e)
            std::copy(elements[e].begin(), elements[e].end(), ixe.begin() + 8 * e);
        return platform::View2<std::int32_t>(ixe.data(), 8, static_cast<std::int64_t>(elements.size()), "IXE");
    }
    platform::View1<std::int16_t> flags() {
        return platform::View1<std::int16_t>(active.data(), static_cast<std::int64_t>(active.size()), "IELTYP");
    }
};

struct Outcome {
    int mbefore = 0, mbest = 0;
    bool accepted = false;
    std::vector<std::int32_t> jnt;
    bool operator==(const Outcome&) const = default;
};

Outcome renumber(Mesh& mesh) {
    Outcome out;
    const kurvo::NeighbourLists lists = kurvo::collect_neighbours(mesh.numnp, mesh.table(), mesh.flags(), out.mbefore);
    out.mbest = out.mbefore;
    out.jnt.assign(static_cast<std::size_t>(mesh.numnp), 0);
    out.accepted = kurvo::best_numbering(
        lists, out.mbest, platform::View1<std::int32_t>(out.jnt.data(), mesh.numnp, "JNT"));
    return out;
}

// The rule as stated, table by table: fixed neighbour rows, every table
// cleared before each search, every start node tried in turn.
Outcome plain_rule(const Mesh& mesh) {
    const int n = mesh.numnp;
    std::vector<std::vector<std::int32_t>> nbr(static_cast<std::size_t>(n) + 1);
    Outcome out;
    for (std::size_t e = 0; e < mesh.elements.size(); ++e) {
        if (mesh.active[e] <= 0) continue;
        const Element& slots = mesh.elements[e];
        for (std::size_t j = 0; j < slots.size(); ++j) {
            const int a = slots[j];
            if (a == 0) continue;
            for (std::size_t k = 0; k < slots.size(); ++k) {
                const int b = slots[k];
                if (k == j || b == 0) continue;
                bool known = false;
                for (int x : nbr[a]) known = known || x == b;
                if (known) continue;
                nbr[a].push_back(b);
                out.mbefore = std::max(out.mbefore, std::abs(a - b));
            }
        }
    }
    out.mbest = out.mbefore;
    out.jnt.assign(static_cast<std::size_t>(n), 0);
    std::vector<int> label(static_cast<std::size_t>(n) + 1), queue(static_cast<std::size_t>(n) + 1);
    for (int s = 1; s <= n; ++s) {
        std::fill(label.begin(), label.end(), 0);
        std::fill(queue.begin(), queue.end(), 0);
        queue[1] = s;
        label[s] = 1;
        int last = 1, largest = 0;
        bool done = false, failed = false;
        for (int i = 1; i <= last && !done && !failed; ++i) {
            const int h = queue[i];
            for (int m : nbr[h]) {
                if (label[m] > 0) continue;
                ++last;
                label[m] = last;
                queue[last] = m;
                const int d = last - i;
                if (d >= out.mbest) {
                    failed = true;
                    break;
                }
                largest = std::max(largest, d);
                if (last == n) {
                    done = true;
                    break;
                }
            }
        }
        if (!done) continue;
        out.mbest = largest;
        out.accepted = true;
        for (int k = 1; k <= n; ++k) out.jnt[k - 1] = label[k];
    }
    return out;
}

TEST(Renumbering, PathIsNumberedInPathOrder) {
    // Input numbers 1, 3, 5, 2, 4 along the path.
    Mesh mesh(5, {{1, 3}, {3, 5}, {5, 2}, {2, 4}});
    const Outcome out = renumber(mesh);
    EXPECT_EQ(out.mbefore + 1, 4);
    EXPECT_TRUE(out.accepted);
    EXPECT_EQ(out.mbest + 1, 2);
    EXPECT_EQ(out.jnt, (std::vector<std::int32_t>{1, 4, 2, 5, 3}));
}

TEST(Renumbering, NoSearchNumbersASplitMeshOrOneWithAGap) {
    Mesh pieces(6, {{1, 4}, {4, 6}, {2, 3}, {3, 5}});
    Mesh gap(5, {{1, 3}, {3, 5}, {5, 2}});  // node 4 in no element
    Mesh inactive(4, {{1, 3}, {3, 2}, {2, 4}});
    inactive.active[2] = -1;  // node 4 only in an inactive element
    Mesh single(1, {{1}});
    for (Mesh* mesh : {&pieces, &gap, &inactive, &single}) {
        const Outcome out = renumber(*mesh);
        EXPECT_FALSE(out.accepted);
        EXPECT_EQ(out.mbest, out.mbefore);
        EXPECT_EQ(out, plain_rule(*mesh));
    }
}

TEST(Renumbering, RepeatedNodeOfOneElementChangesNothing) {
    Mesh plain(5, {{1, 3}, {3, 5}, {5, 2}, {2, 4}});
    Mesh repeated(5, {{1, 3, 1}, {3, 5}, {5, 2, 2}, {2, 4}});
    EXPECT_EQ(renumber(plain), renumber(repeated));
    EXPECT_EQ(renumber(repeated), plain_rule(repeated));
}

TEST(Renumbering, EqualResultsKeepTheLowerStartNode) {
    // Starts 2 and 3 both give difference 1; the numbering from 2 stays.
    Mesh mesh(3, {{2, 1}, {1, 3}});
    const Outcome out = renumber(mesh);
    EXPECT_EQ(out.mbefore, 2);
    EXPECT_EQ(out.mbest, 1);
    EXPECT_EQ(out.jnt, (std::vector<std::int32_t>{2, 1, 3}));
}

TEST(Renumbering, NodeWithMoreThanAHundredNeighbours) {
    std::vector<Element> star;
    for (int k = 2; k <= 111; ++k) star.push_back({1, k});
    Mesh mesh(111, star);
    const Outcome out = renumber(mesh);
    EXPECT_EQ(out.mbefore, 110);
    EXPECT_EQ(out.mbest, 109);
    EXPECT_EQ(out, plain_rule(mesh));
}

TEST(Renumbering, SameNumberingAsThePlainRuleOnRandomMeshes) {
    std::mt19937 random(2024);
    for (int trial = 0; trial < 300; ++trial) {
        const int numnp = 2 + static_cast<int>(random() % 30);
        const int count = 1 + static_cast<int>(random() % 40);
        std::vector<Element> elements;
        for (int e = 0; e < count; ++e) {
            Element slots(8, 0);
            const int used = 2 + static_cast<int>(random() % 7);
            for (int s = 0; s < used; ++s) slots[random() % 8] = 1 + static_cast<int>(random() % numnp);
            elements.push_back(slots);
        }
        Mesh mesh(numnp, elements);
        for (auto& flag : mesh.active) flag = random() % 10 == 0 ? -1 : 1;
        ASSERT_EQ(renumber(mesh), plain_rule(mesh)) << "trial " << trial;
    }
}

TEST(Renumbering, SameNumberingAsThePlainRuleOnShuffledBlocks) {
    // Blocks of hexahedra are where starts are skipped on their lower bound.
    std::mt19937 random(99);
    for (int trial = 0; trial < 24; ++trial) {
        const int nx = 3 + trial % 5, ny = 3 + (trial / 5) % 4, nz = 2 + trial % 3;
        std::vector<int> number(static_cast<std::size_t>(nx * ny * nz) + 1);
        std::iota(number.begin(), number.end(), 0);
        if (trial % 2 == 1) std::shuffle(number.begin() + 1, number.end(), random);
        const auto node = [&](int i, int j, int k) { return number[1 + i + nx * (j + ny * k)]; };
        std::vector<Element> elements;
        for (int k = 0; k + 1 < nz; ++k)
            for (int j = 0; j + 1 < ny; ++j)
                for (int i = 0; i + 1 < nx; ++i)
                    elements.push_back({node(i, j, k), node(i + 1, j, k), node(i + 1, j + 1, k), node(i, j + 1, k),
                                        node(i, j, k + 1), node(i + 1, j, k + 1), node(i + 1, j + 1, k + 1),
                                        node(i, j + 1, k + 1)});
        if (trial % 3 == 0) std::shuffle(elements.begin(), elements.end(), random);
        Mesh mesh(nx * ny * nz, elements);
        ASSERT_EQ(renumber(mesh), plain_rule(mesh)) << "trial " << trial;
    }
}

// ---- The whole step -----------------------------------------------------------

struct StepResult {
    std::vector<std::int32_t> jnt;
    int accepted = 0;
    std::vector<std::int8_t> nodflg;
    std::string l1, l2;
};

StepResult run_step(Mesh& mesh, std::int64_t mtotl) {
    testsupport::TempRun run;
    kurvo::MAINP = kurvo::MainValues{};
    kurvo::MAINP.MTOTL = mtotl;
    const int nslots = static_cast<int>(mesh.elements.size());
    std::vector<std::int32_t> ielem(10 * static_cast<std::size_t>(nslots), 0);
    for (int e = 0; e < nslots; ++e)
        std::copy(mesh.elements[e].begin(), mesh.elements[e].end(), ielem.begin() + 10 * e);
    StepResult result;
    result.jnt.assign(static_cast<std::size_t>(mesh.numnp), 0);
    result.nodflg.assign(static_cast<std::size_t>(mesh.numnp), 1);
    platform::open_channel(kurvo::kIndexChannel, "INDEX.DAT", platform::OpenMode::Unknown);
    kurvo::WRINDX(nslots, 0, 0, platform::View2<std::int32_t>(ielem.data(), 10, nslots, "IELEM"), mesh.flags());
    kurvo::COMPBW(platform::View1<std::int32_t>(result.jnt.data(), mesh.numnp, "JNT"), nslots, mesh.numnp, nslots,
                  result.accepted, platform::View1<std::int8_t>(result.nodflg.data(), mesh.numnp, "NODFLG"),
                  mesh.flags());
    platform::close_all_channels();
    result.l1 = testsupport::read_file(run.data_dir() / "KURVO_L1.DAT");
    result.l2 = testsupport::read_file(run.data_dir() / "KURVO_L2.DAT");
    return result;
}

TEST(Renumbering, StepFromMemoryAndFromTheNeighbourFileAgree) {
    std::vector<Element> star;
    for (int k = 2; k <= 111; ++k) star.push_back({1, k, 0, 0, 0, 0, 0, 0});
    star.push_back({5, 6, 7, 0, 0, 0, 0, 0});
    Mesh mesh(111, star);
    const StepResult memory = run_step(mesh, 10'000'000'000LL);
    const StepResult file = run_step(mesh, 10);  // fewer entries than nodes x neighbours
    EXPECT_EQ(memory.accepted, 1);
    EXPECT_EQ(memory.jnt, file.jnt);
    EXPECT_EQ(memory.accepted, file.accepted);
    EXPECT_EQ(std::stoi(memory.l1), 111);
    EXPECT_EQ(std::stoi(memory.l2), 110);
    EXPECT_EQ(memory.l2, file.l2);
}

TEST(Renumbering, StepMarksNodesWithoutNeighboursAndKeepsTheNumbering) {
    Mesh mesh(4, {{1, 3, 0, 0, 0, 0, 0, 0}, {3, 2, 0, 0, 0, 0, 0, 0}});
    const StepResult step = run_step(mesh, 10'000'000'000LL);
    EXPECT_EQ(step.accepted, 0);
    EXPECT_EQ(step.nodflg, (std::vector<std::int8_t>{1, 1, 1, -1}));
    EXPECT_EQ(step.jnt, (std::vector<std::int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(std::stoi(step.l1), 3);
    EXPECT_EQ(step.l1, step.l2);
}

}  // namespace
