/*
 * Keeps one element table per model pass and answers which elements have a given side.
 * START_ELEMENT_TABLE sizes the table, KEEP_ELEMENT stores each card's node slots and whether it
 * is solid, and side_use then finds the elements having a side. side_use builds a node-to-element
 * index on its first call, and KEEP_ELEMENT or a restart drops that index. Two sides match when
 * their sorted sets of distinct corner nodes are equal.
 */
#include "reader/element_sides.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace rzolt {

namespace {

// One element card's node slots; kept stays false for numbers no card gave.
struct KeptElement {
    std::array<int, 8> slots{};
    bool kept = false;
    bool solid = false;
};

// Element n sits at index n - 1, and first/at_node form a compressed node-to-element list.
struct ElementTable {
    std::vector<KeptElement> elements;  // by element number, from 1
    // The elements at each node: those of node n are at_node[first[n] ..
    // first[n + 1] - 1], in ascending order; empty until a side is asked for.
    std::vector<int> first;
    std::vector<int> at_node;
};

// A single table shared by every caller, living for the whole run.
ElementTable& table() {
    static ElementTable kept;
    return kept;
}

// Returns nullptr for numbers outside 1..size and for elements no card kept.
const KeptElement* kept_element(int number) {
    const std::vector<KeptElement>& elements = table().elements;
    if (number < 1 || static_cast<std::size_t>(number) > elements.size()) return nullptr;
    const KeptElement& element = elements[static_cast<std::size_t>(number) - 1];
    return element.kept ? &element : nullptr;
}

// Triangle example: slots {5, 9, 7, 0} leave slot 4 empty, so the reduced shape applies and side 3
// (slots 3, 1) gives {5, 7, 0, 0}.
SideNodes side_of(const ElementSides& sides, const KeptElement& element, int side) {
    bool reduced = true;
    for (const int slot : sides.reduced_when_empty) {
        if (slot > 0 && element.slots[static_cast<std::size_t>(slot) - 1] > 0) reduced = false;
    }
    const std::array<int, 4>& corner_slots = (reduced ? sides.reduced : sides.full)[static_cast<std::size_t>(side) - 1];
    std::array<int, 4> corners{};
    std::size_t count = 0;
    for (const int slot : corner_slots) {
        if (slot > 0) corners[count++] = element.slots[static_cast<std::size_t>(slot) - 1];
    }
    return side_nodes(std::span<const int>(corners.data(), count), sides.least_corners);
}

// The elements at every node, counted, then placed: two passes over the
// element table, built once per table.
void index_nodes() {
    ElementTable& kept = table();
    if (!kept.first.empty()) return;
    int highest = 0;
    for (const KeptElement& element : kept.elements) {
        for (const int node : element.slots) highest = std::max(highest, node);
    }
    // Each node's count is stored at node + 1, so the running sum leaves first[n] as the start of
    // node n's list and first[highest + 1] as the total.
    kept.first.assign(static_cast<std::size_t>(highest) + 2, 0);
    const auto each_node = [&](auto&& visit) {
        for (std::size_t e = 0; e < kept.elements.size(); ++e) {
            const KeptElement& element = kept.elements[e];
            if (!element.kept) continue;
            for (std::size_t k = 0; k < element.slots.size(); ++k) {
                const int node = element.slots[k];
                // A node in two slots of one element (a collapsed element) counts once.
                if (node > 0 && std::find(element.slots.begin(), element.slots.begin() + k, node) ==
                                    element.slots.begin() + k)
                    visit(node, static_cast<int>(e) + 1);
            }
        }
    };
    each_node([&](int node, int) { ++kept.first[static_cast<std::size_t>(node) + 1]; });
    for (std::size_t n = 1; n < kept.first.size(); ++n) kept.first[n] += kept.first[n - 1];
    kept.at_node.assign(static_cast<std::size_t>(kept.first.back()), 0);
    // The next free place for each node begins at its start and advances as elements are placed,
    // keeping each node's list in ascending element order.
    std::vector<int> placed(kept.first.begin(), kept.first.end() - 1);
    each_node([&](int node, int element) {
        int& next = placed[static_cast<std::size_t>(node)];
        kept.at_node[static_cast<std::size_t>(next++)] = element;
    });
}

}  // namespace

// Zeros, repeats and corners past the fourth are dropped; with least_corners 2, the corners {3, 3}
// leave one node and give no side.
SideNodes side_nodes(std::span<const int> corners, int least_corners) {
    SideNodes nodes{};
    std::size_t count = 0;
    for (const int node : corners) {
        if (node > 0 && count < nodes.size() && std::find(nodes.begin(), nodes.begin() + count, node) ==
                                                    nodes.begin() + static_cast<std::ptrdiff_t>(count))
            nodes[count++] = node;
    }
    if (static_cast<int>(count) < least_corners) return SideNodes{};
    // At most four: sorted in place by insertion.
    for (std::size_t k = 1; k < count; ++k) {
        for (std::size_t j = k; j > 0 && nodes[j - 1] > nodes[j]; --j) std::swap(nodes[j - 1], nodes[j]);
    }
    return nodes;
}

void START_ELEMENT_TABLE(int count) {
    ElementTable& kept = table();
    kept.elements.assign(static_cast<std::size_t>(std::max(count, 0)), KeptElement{});
    kept.first.clear();
    kept.at_node.clear();
}

void KEEP_ELEMENT(int number, std::span<const int> slots, bool active, int material) {
    std::vector<KeptElement>& elements = table().elements;
    // Numbers outside the table are ignored.
    if (number < 1 || static_cast<std::size_t>(number) > elements.size()) return;
    KeptElement& element = elements[static_cast<std::size_t>(number) - 1];
    element.slots.fill(0);
    // Slots past eight are dropped, and fewer slots leave zeros.
    std::copy_n(slots.begin(), std::min(slots.size(), element.slots.size()), element.slots.begin());
    element.kept = true;
    element.solid = active && material > 0;
    // The index may no longer match the elements, so the next side_use rebuilds it.
    table().first.clear();
}

bool solid_element(int number) {
    const KeptElement* element = kept_element(number);
    return element && element->solid;
}

SideNodes element_side(const ElementSides& sides, int number, int side) {
    const KeptElement* element = kept_element(number);
    if (!element || side < 1 || side > static_cast<int>(sides.full.size())) return SideNodes{};
    return side_of(sides, *element, side);
}

SideUse side_use(const ElementSides& sides, const SideNodes& nodes) {
    SideUse use;
    // An all-zero side is no side, and no element has it.
    if (nodes[0] == 0) return use;
    // Every element with the side has its first node: look at those alone.
    index_nodes();
    const ElementTable& kept = table();
    const auto node = static_cast<std::size_t>(nodes[0]);
    // A node above every kept element's highest node has no elements.
    if (node + 1 >= kept.first.size()) return use;
    for (int at = kept.first[node]; at < kept.first[node + 1]; ++at) {
        const int number = kept.at_node[static_cast<std::size_t>(at)];
        const KeptElement& element = kept.elements[static_cast<std::size_t>(number) - 1];
        for (int side = 1; side <= static_cast<int>(sides.full.size()); ++side) {
            if (side_of(sides, element, side) != nodes) continue;
            ++use.elements;
            if (element.solid) use.solid.push_back(number);
            // An element counts once, even when two of its sides match, as a collapsed element
            // can.
            break;
        }
    }
    return use;
}

}  // namespace rzolt
