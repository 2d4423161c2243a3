#include "reader/element_sides.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace rzolt {

namespace {

struct KeptElement {
    std::array<int, 8> slots{};
    bool kept = false;
    bool solid = false;
};

// One side of one element, as the index holds it.
struct IndexedSide {
    SideNodes nodes;
    int element;
    bool solid;
};

struct ElementTable {
    std::vector<KeptElement> elements;      // by element number, from 1
    std::vector<IndexedSide> index;         // by nodes, then element number
    const ElementSides* indexed = nullptr;  // the shapes the index was built with
};

ElementTable& table() {
    static ElementTable kept;
    return kept;
}

const KeptElement* kept_element(int number) {
    const std::vector<KeptElement>& elements = table().elements;
    if (number < 1 || static_cast<std::size_t>(number) > elements.size()) return nullptr;
    const KeptElement& element = elements[static_cast<std::size_t>(number) - 1];
    return element.kept ? &element : nullptr;
}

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

bool side_before(const IndexedSide& a, const IndexedSide& b) {
    return a.nodes != b.nodes ? a.nodes < b.nodes : a.element < b.element;
}

// Every side of every element kept, sorted: built once per element table.
void build_index(const ElementSides& sides) {
    ElementTable& kept = table();
    if (kept.indexed == &sides) return;
    kept.index.clear();
    kept.index.reserve(kept.elements.size() * sides.full.size());
    for (std::size_t e = 0; e < kept.elements.size(); ++e) {
        const KeptElement& element = kept.elements[e];
        if (!element.kept) continue;
        for (int side = 1; side <= static_cast<int>(sides.full.size()); ++side) {
            const SideNodes nodes = side_of(sides, element, side);
            if (nodes[0] != 0) kept.index.push_back(IndexedSide{nodes, static_cast<int>(e) + 1, element.solid});
        }
    }
    std::sort(kept.index.begin(), kept.index.end(), side_before);
    kept.indexed = &sides;
}

}  // namespace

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
    kept.index.clear();
    kept.indexed = nullptr;
}

void KEEP_ELEMENT(int number, std::span<const int> slots, bool active, int material) {
    std::vector<KeptElement>& elements = table().elements;
    if (number < 1 || static_cast<std::size_t>(number) > elements.size()) return;
    KeptElement& element = elements[static_cast<std::size_t>(number) - 1];
    element.slots.fill(0);
    std::copy_n(slots.begin(), std::min(slots.size(), element.slots.size()), element.slots.begin());
    element.kept = true;
    element.solid = active && material > 0;
    table().indexed = nullptr;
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
    if (nodes[0] == 0) return use;
    build_index(sides);
    const std::vector<IndexedSide>& index = table().index;
    const IndexedSide probe{nodes, 0, false};
    const auto first = std::lower_bound(index.begin(), index.end(), probe,
                                        [](const IndexedSide& a, const IndexedSide& b) { return a.nodes < b.nodes; });
    for (auto at = first; at != index.end() && at->nodes == nodes; ++at) {
        ++use.elements;
        if (at->solid) use.solid.push_back(at->element);
    }
    return use;
}

}  // namespace rzolt
