// Node renumbering: the neighbour lists, the search from every start node
// against a plain form of the rule, and the whole step with its files.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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

Outcome renumber(Mesh& mesh, int threads = 0) {
    Outcome out;
    const kurvo::NeighbourLists lists = kurvo::collect_neighbours(mesh.numnp, mesh.table(), mesh.flags(), out.mbefore);
    out.mbest = out.mbefore;
    out.jnt.assign(static_cast<std::size_t>(mesh.numnp), 0);
    out.accepted = kurvo::best_numbering(
        lists, out.mbest, platform::View1<std::int32_t>(out.jnt.data(), mesh.numnp, "JNT"), threads);
    return out;
}

// Neighbour rows as the rule builds them: in the order first found over
// ascending elements and slots; `mbefore` gets the largest difference.
std::vector<std::vector<std::int32_t>> plain_neighbours(const Mesh& mesh, int& mbefore) {
    std::vector<std::vector<std::int32_t>> nbr(static_cast<std::size_t>(mesh.numnp) + 1);
    mbefore = 0;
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
                mbefore = std::max(mbefore, std::abs(a - b));
            }
        }
    }
    return nbr;
}

// The rule as stated, table by table: fixed neighbour rows, every table
// cleared before each search, every start node tried in turn.
Outcome plain_rule(const Mesh& mesh) {
    const int n = mesh.numnp;
    Outcome out;
    const std::vector<std::vector<std::int32_t>> nbr = plain_neighbours(mesh, out.mbefore);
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

// How many start nodes reach the smallest largest difference of all
// complete searches (0 when no search numbers every node).
int starts_at_the_smallest_difference(const Mesh& mesh) {
    int mbefore = 0;
    const std::vector<std::vector<std::int32_t>> nbr = plain_neighbours(mesh, mbefore);
    const int n = mesh.numnp;
    int smallest = n + 1, starts = 0;
    for (int s = 1; s <= n; ++s) {
        std::vector<int> label(static_cast<std::size_t>(n) + 1, 0), queue(1, s);
        label[s] = 1;
        int largest = 0;
        for (std::size_t i = 0; i < queue.size(); ++i)
            for (int m : nbr[queue[i]]) {
                if (label[m] > 0) continue;
                queue.push_back(m);
                label[m] = static_cast<int>(queue.size());
                largest = std::max(largest, static_cast<int>(queue.size() - 1 - i));
            }
        if (static_cast<int>(queue.size()) < n || n < 2) continue;
        if (largest < smallest) smallest = largest, starts = 0;
        if (largest == smallest) ++starts;
    }
    return starts;
}

// A random mesh in one piece: every node after the first shares an element
// with an earlier one, elements take further random nodes (a node may stand
// in two slots), an inactive element may join nodes the others do not, and
// the node numbers and the element order are shuffled.
Mesh random_connected_mesh(std::mt19937& random, int numnp) {
    const auto any_node = [&](int below) { return 1 + static_cast<int>(random() % static_cast<unsigned>(below)); };
    std::vector<Element> elements;
    for (int node = 2; node <= numnp; ++node) {
        Element slots(8, 0);
        const std::size_t own = random() % 8;
        std::size_t other = random() % 7;
        if (other >= own) ++other;
        slots[own] = node;
        slots[other] = any_node(node - 1);
        for (int extra = static_cast<int>(random() % 4); extra > 0; --extra) {
            const std::size_t slot = random() % 8;
            if (slot != own && slot != other) slots[slot] = any_node(node);
        }
        elements.push_back(slots);
    }
    std::vector<int> number(static_cast<std::size_t>(numnp) + 1);
    std::iota(number.begin(), number.end(), 0);
    std::shuffle(number.begin() + 1, number.end(), random);
    for (Element& slots : elements)
        for (std::int32_t& node : slots) node = number[static_cast<std::size_t>(node)];
    std::shuffle(elements.begin(), elements.end(), random);
    Mesh mesh(numnp, elements);
    if (random() % 4 == 0) {
        mesh.elements.push_back({any_node(numnp), any_node(numnp), any_node(numnp)});
        mesh.active.push_back(-1);
    }
    return mesh;
}

// A block of nx x ny x nz nodes in hexahedra, or of nx x ny nodes in
// quadrilaterals when nz is 1, its nodes numbered by `number`.
Mesh block(int nx, int ny, int nz, const std::vector<int>& number) {
    const auto node = [&](int i, int j, int k) { return number[static_cast<std::size_t>(1 + i + nx * (j + ny * k))]; };
    std::vector<Element> elements;
    for (int k = 0; k + 1 < std::max(nz, 2); ++k)
        for (int j = 0; j + 1 < ny; ++j)
            for (int i = 0; i + 1 < nx; ++i) {
                if (nz == 1)
                    elements.push_back({node(i, j, 0), node(i + 1, j, 0), node(i + 1, j + 1, 0), node(i, j + 1, 0)});
                else
                    elements.push_back({node(i, j, k), node(i + 1, j, k), node(i + 1, j + 1, k), node(i, j + 1, k),
                                        node(i, j, k + 1), node(i + 1, j, k + 1), node(i + 1, j + 1, k + 1),
                                        node(i, j + 1, k + 1)});
            }
    return Mesh(nx * ny * nz, elements);
}

std::vector<int> natural_numbers(int numnp) {
    std::vector<int> number(static_cast<std::size_t>(numnp) + 1);
    std::iota(number.begin(), number.end(), 0);
    return number;
}

std::vector<int> shuffled_numbers(int numnp, std::mt19937& random) {
    std::vector<int> number = natural_numbers(numnp);
    std::shuffle(number.begin() + 1, number.end(), random);
    return number;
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

// The search's sweeps have a path for 32-byte vector instructions and one
// for 16-byte ones; both must give the plain rule's numbering.
template <class Check>
void with_each_vector_width(Check&& check) {
    for (const bool wide : {true, false}) {
        SCOPED_TRACE(wide ? "32-byte vectors" : "16-byte vectors");
        kurvo::allow_wide_vectors(wide);
        check();
    }
    kurvo::allow_wide_vectors(true);
}

TEST(Renumbering, SameNumberingAsThePlainRuleOnShuffledBlocks) {
    // Blocks of hexahedra are where starts are skipped on their lower bound.
    with_each_vector_width([] {
        std::mt19937 random(99);
        for (int trial = 0; trial < 24; ++trial) {
            const int nx = 3 + trial % 5, ny = 3 + (trial / 5) % 4, nz = 2 + trial % 3;
            std::vector<int> number = natural_numbers(nx * ny * nz);
            if (trial % 2 == 1) std::shuffle(number.begin() + 1, number.end(), random);
            Mesh mesh = block(nx, ny, nz, number);
            if (trial % 3 == 0) std::shuffle(mesh.elements.begin(), mesh.elements.end(), random);
            ASSERT_EQ(renumber(mesh), plain_rule(mesh)) << "trial " << trial;
        }
    });
}

TEST(Renumbering, SameNumberingAsThePlainRuleOnRandomMeshesInOnePiece) {
    // Shuffled numbers: most meshes get a better numbering, from starts the
    // search meets in any order.
    with_each_vector_width([] {
        std::mt19937 random(7);
        int accepted = 0;
        for (int trial = 0; trial < 150; ++trial) {
            Mesh mesh = random_connected_mesh(random, 2 + static_cast<int>(random() % 200));
            const Outcome out = renumber(mesh);
            ASSERT_EQ(out, plain_rule(mesh)) << "trial " << trial;
            accepted += out.accepted ? 1 : 0;
        }
        EXPECT_GT(accepted, 100);
    });
}

TEST(Renumbering, SameNumberingAsThePlainRuleWhenStartsTie) {
    // Rings and grids give many starts the same smallest difference; the
    // lowest of them must win whatever order the starts are tried in.
    std::mt19937 random(5);
    std::vector<Mesh> meshes;
    for (const int n : {6, 31, 130}) {
        const std::vector<int> number = shuffled_numbers(n, random);
        std::vector<Element> ring;
        for (int k = 1; k <= n; ++k) ring.push_back({number[k], number[k % n + 1]});
        meshes.emplace_back(n, ring);
    }
    for (const auto& [nx, ny, nz] : {std::array{9, 9, 1}, std::array{17, 12, 1}, std::array{6, 6, 6}})
        meshes.push_back(block(nx, ny, nz, shuffled_numbers(nx * ny * nz, random)));
    for (Mesh& mesh : meshes) {
        ASSERT_GE(starts_at_the_smallest_difference(mesh), 2) << mesh.numnp;
        const Outcome out = renumber(mesh);
        EXPECT_TRUE(out.accepted);
        EXPECT_EQ(out, plain_rule(mesh)) << mesh.numnp;
    }
}

TEST(Renumbering, SameNumberingForAnyNumberOfThreads) {
    // Meshes of many groups of starts, which the threads take in an order
    // that changes from run to run; ties among starts, and a mesh whose
    // input numbering cannot be bettered.
    std::mt19937 random(11);
    std::vector<Mesh> meshes;
    for (const auto& [nx, ny, nz] : {std::array{10, 10, 10}, std::array{23, 17, 1}, std::array{7, 9, 11}})
        meshes.push_back(block(nx, ny, nz, shuffled_numbers(nx * ny * nz, random)));
    meshes.push_back(block(12, 9, 5, natural_numbers(12 * 9 * 5)));
    for (Mesh& mesh : meshes) {
        const Outcome plain = plain_rule(mesh);
        for (const int threads : {1, 2, 3, 8}) {
            SCOPED_TRACE(testing::Message() << mesh.numnp << " nodes, " << threads << " threads");
            EXPECT_EQ(renumber(mesh, threads), plain);
        }
    }
}

TEST(Renumbering, InputNumberingAlreadyBestIsKept) {
    // Naturally numbered blocks and a path: no search beats the input
    // numbering; for the path the best search only equals it.  In the larger
    // blocks most starts are spared on their bounds, and the few left of
    // several groups share sweeps.
    std::vector<Mesh> meshes;
    for (const auto& [nx, ny, nz] :
         {std::array{10, 10, 10}, std::array{8, 8, 20}, std::array{4, 30, 1}, std::array{3, 4, 9}})
        meshes.push_back(block(nx, ny, nz, natural_numbers(nx * ny * nz)));
    std::vector<Element> path;
    for (int k = 1; k < 40; ++k) path.push_back({k, k + 1});
    meshes.emplace_back(40, path);
    for (Mesh& mesh : meshes) {
        const Outcome out = renumber(mesh);
        EXPECT_FALSE(out.accepted) << mesh.numnp;
        EXPECT_EQ(out.mbest, out.mbefore);
        EXPECT_EQ(out, plain_rule(mesh)) << mesh.numnp;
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

TEST(Renumbering, StepGivesThePlainRulesNumberingFromMemoryAndFromTheFile) {
    std::mt19937 random(11);
    std::vector<Mesh> meshes;
    meshes.push_back(block(5, 4, 4, shuffled_numbers(80, random)));
    meshes.push_back(random_connected_mesh(random, 90));
    meshes.push_back(block(4, 5, 3, natural_numbers(60)));
    for (Mesh& mesh : meshes) {
        const Outcome plain = plain_rule(mesh);
        for (const std::int64_t mtotl : {std::int64_t{10}, std::int64_t{10'000'000'000}}) {
            const StepResult step = run_step(mesh, mtotl);
            EXPECT_EQ(step.accepted == 1, plain.accepted) << mesh.numnp;
            EXPECT_EQ(step.jnt, plain.jnt) << mesh.numnp;
            EXPECT_EQ(std::stoi(step.l1), plain.mbefore + 1);
            EXPECT_EQ(std::stoi(step.l2), plain.mbest + 1);
        }
    }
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
