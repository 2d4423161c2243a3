// The corner order of the 3D element cards: an element whose corners the
// solver would find mirrored (its Jacobian determinant negative at its
// centre and every corner) is refused at its card; one in the right order,
// or one merely collapsed, is not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader/rzolt_t3.h"
#include "tests/reader/reader_fixture.h"

namespace {

using readertest::run_to_end;

class CornerOrder : public readertest::ReaderTest {
protected:
    void SetUp() override {
        ReaderTest::SetUp();
        set_mode(0);
    }
    // Nodes 1..n at the given places.
    static void place(const std::vector<std::vector<float>>& places) {
        for (std::size_t k = 0; k < places.size(); ++k)
            rzolt::edition3d::KEEP_NODE_PLACE(static_cast<int>(k) + 1, places[k]);
    }
    // Whether the element card of these slots is refused.
    bool refused(std::vector<int> slots, int material = 1) {
        // A refusal ends the program, which closes its files: the deck anew.
        platform::open_channel(6, "MESSAGE.TMP", platform::OpenMode::New);
        bool stopped = false;
        try {
            rzolt::edition3d::CHECK_CORNER_ORDER(7, slots, material);
        } catch (const platform::ProgramExit& end) {
            stopped = true;
            EXPECT_EQ(end.code, 100);
            const std::vector<std::string> deck = work_lines("MESSAGE.TMP");
            EXPECT_EQ(deck.size(), 5u);
            if (deck.size() >= 2) {
                EXPECT_EQ(deck[1], "  CARD GROUP : ELEMENT 7: CORNERS IN THE WRONG ORDER");
            }
        }
        platform::close_channel(6);
        return stopped;
    }
};

// The unit cube: slots 1-4 on the face z = 1 counter-clockwise seen from
// above, 5-8 below them, is the order of the drawing in docs/input-files.md.
const std::vector<std::vector<float>> CUBE = {{1, 1, 1}, {0, 1, 1}, {0, 0, 1}, {1, 0, 1},
                                              {1, 1, 0}, {0, 1, 0}, {0, 0, 0}, {1, 0, 0}};

TEST_F(CornerOrder, AHexahedronMirroredInAnyWayIsRefused) {
    place(CUBE);
    EXPECT_FALSE(refused({1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_FALSE(refused({2, 3, 4, 1, 6, 7, 8, 5}));  // started at another corner
    EXPECT_TRUE(refused({5, 6, 7, 8, 1, 2, 3, 4}));   // top and bottom exchanged
    EXPECT_TRUE(refused({1, 4, 3, 2, 5, 8, 7, 6}));   // both faces clockwise
    EXPECT_FALSE(refused({5, 6, 7, 8, 1, 2, 3, 4}, 0));  // no material: no matrices
}

// Distorted so that the determinant changes sign inside, or collapsed so
// that it vanishes at corners: the solver judges these.
TEST_F(CornerOrder, ADistortedOrCollapsedHexahedronIsLeftToTheSolver) {
    std::vector<std::vector<float>> twisted = CUBE;
    twisted[0] = {-1.5f, -1.5f, 1.0f};  // corner 1 pushed through the opposite edge
    place(twisted);
    EXPECT_FALSE(refused({1, 2, 3, 4, 5, 6, 7, 8}));
    place(CUBE);
    EXPECT_FALSE(refused({1, 2, 3, 3, 5, 6, 7, 7}));
    EXPECT_FALSE(refused({1, 2, 3, 0, 5, 6, 7, 8}));  // a slot without a node
}

// A wedge (slots 4 and 8 empty): the triangle 1, 2, 3 counter-clockwise
// seen from outside, away from 5, 6, 7.
TEST_F(CornerOrder, AWedgeMirroredIsRefused) {
    place({{1, 0, 1}, {0, 1, 1}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}});
    EXPECT_FALSE(refused({1, 2, 3, 0, 4, 5, 6, 0}));
    EXPECT_TRUE(refused({2, 1, 3, 0, 5, 4, 6, 0}));
    EXPECT_TRUE(refused({4, 5, 6, 0, 1, 2, 3, 0}));
}

}  // namespace
