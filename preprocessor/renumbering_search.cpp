// The renumbering's search engine: breadth-first numberings from every start
// node, the layer sweeps that bound many starts at once on vector registers,
// and the landmarks and distance bounds that spare most starts a search.
// The system's renumbering step (renumbering.cpp) calls best_numbering.
#include "preprocessor/renumbering_search.h"

#include <algorithm>
#include <array>
#include <bit>
#include <iterator>
#include <climits>
#include <cstdint>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <new>
#include <span>
#include <string>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "platform/host.h"
#include "platform/threads.h"

namespace kurvo {

namespace {

// ---- The search ----------------------------------------------------------------
//
// The rule tries every start node in ascending order and keeps a numbering
// only when its largest difference is below the best so far.  The largest
// difference of the search from one start depends on that start alone, so
// the numbering kept in the end is the one of the lowest start among those
// whose difference is the smallest of all, when that is below the input
// numbering's.  The starts may therefore be tried in any order, as long as a
// start is measured against the best so far as the pair (difference, start):
// a start lower than the best one's is kept at an equal difference, a higher
// one only below it.  Trying promising starts first makes the best so far
// small early, and a small best so far ends most searches early or spares
// them altogether.

// Scratch of the searches: a node is numbered in the current search only
// while its stamp is the search's, so no table is cleared between searches.
// queue[k] is the node numbered k.
struct SearchTables {
    std::vector<std::int32_t> queue, stamp;
    std::int32_t current = 0;
    explicit SearchTables(int numnp)
        : queue(static_cast<std::size_t>(numnp) + 1), stamp(static_cast<std::size_t>(numnp) + 1, 0) {}
};

// Breadth-first numbering from `start`: each node takes the next number when
// it is first reached, and the difference to the number of the node it was
// reached from must stay below `limit`.  Returns the largest difference when
// every node is numbered, -1 when the search fails.
template <class NeighboursOf>
int search_from(int start, int numnp, int limit, SearchTables& s, NeighboursOf&& neighbours_of) {
    const std::int32_t stamp = ++s.current;
    s.stamp[start] = stamp;
    s.queue[1] = start;
    int last = 1, largest = 0;
    for (int head = 1; head <= last; ++head) {
        for (const std::int32_t m : neighbours_of(s.queue[head])) {
            if (s.stamp[m] == stamp) continue;
            ++last;
            s.stamp[m] = stamp;
            s.queue[last] = m;
            const int difference = last - head;
            if (difference >= limit) return -1;
            largest = std::max(largest, difference);
            if (last == numnp) return largest;
        }
    }
    return -1;
}

// The early test: true when one search can reach every node, that is when
// the mesh is in one piece and has more than one node.  The search from node
// 1 is then left in `s.queue`.
template <class NeighboursOf>
bool numbering_possible(int numnp, SearchTables& s, NeighboursOf&& neighbours_of) {
    if (numnp < 2) return false;
    return search_from(1, numnp, numnp + 1, s, neighbours_of) >= 0;
}

// The best numbering so far: its largest difference, its start (an input
// node number, 0 while the input numbering is the best) and its nodes in
// their new order.
struct BestSoFar {
    int difference = 0;
    int start = 0;
    std::vector<std::int32_t> order;
    // The difference at which a search from `input_start` fails.
    int limit(int input_start) const { return input_start < start ? difference + 1 : difference; }
};

// Layer widths of many starts in one pass.  A breadth-first numbering
// numbers the nodes layer by layer (layer r: the nodes r neighbour steps from
// the start), and the last node of a layer is reached from a node of the
// layer before, so its difference is at least the layer's size: the widest
// layer bounds the search's largest difference from below.  The layers of a
// group of starts go out together, bit b of a node's start sets standing for
// the group's b-th start; a start leaves the sweep as soon as one of its
// layers reaches its limit.  A node lies in the layers of nearby starts at
// only a few distances, so the wider the group, the fewer times per start a
// node is passed, but the more memory each pass reads: sets of four words
// (256 starts) were the fastest on the development machine.
constexpr int kSetWords = 4;
constexpr int kGroup = 64 * kSetWords;

// A set of the starts of a group, one bit per start, worked on as one vector
// where the machine has vector registers.
typedef std::uint64_t StartSet __attribute__((vector_size(8 * kSetWords)));

bool any(const StartSet& starts) {
#if defined(__SSE2__)
    // Fold the set into 16 bytes and test them at once.
    typedef long long Half __attribute__((vector_size(16)));
    Half folded{};
    for (int k = 0; k < kSetWords; k += 2)
        folded |= Half{static_cast<long long>(starts[k]), static_cast<long long>(starts[k + 1])};
    return _mm_movemask_epi8(_mm_cmpeq_epi8(reinterpret_cast<__m128i>(folded), _mm_setzero_si128())) != 0xFFFF;
#else
    std::uint64_t folded = 0;
    for (int k = 0; k < kSetWords; ++k) folded |= starts[k];
    return folded != 0;
#endif
}

void add_start(StartSet& starts, int b) { starts[b / 64] |= std::uint64_t{1} << (b % 64); }
void drop_start(StartSet& starts, int b) { starts[b / 64] &= ~(std::uint64_t{1} << (b % 64)); }

// Calls f(b) for every start b of the set, in ascending order.
template <class F>
void for_each_start(const StartSet& starts, F&& f) {
    for (int k = 0; k < kSetWords; ++k)
        for (std::uint64_t bits = starts[k]; bits != 0; bits &= bits - 1) f(64 * k + std::countr_zero(bits));
}

// The layer sizes of the starts of a group.  Nodes are counted bit-sliced
// (slice k holds bit k of every start's count), a few vector operations for
// all the starts that reach a node at once: eight sets at a time go through
// a tree of carry-save adders into the three lowest slices, and what they
// carry out goes on into the higher ones.  The slices are emptied into plain
// counts before they can overflow.
struct LayerCounts {
    static constexpr int kSlices = 10;
    static constexpr int kEightsBeforeFull = (1 << (kSlices - 3)) - 1;
    std::array<StartSet, kSlices> slice{};
    std::array<StartSet, 8> held{};  // sets waiting for the adder tree
    int held_count = 0;
    int eights = 0;  // carries into slice 3 since the slices were emptied
    std::array<int, kGroup> count{};

    void add(const StartSet& reaching) {
        held[static_cast<std::size_t>(held_count++)] = reaching;
        if (held_count == 8) add_held();
    }
    // The bits of a + b + c, in the place of `low` and the next place up.
    static void add3(StartSet& high, StartSet& low, const StartSet& a, const StartSet& b, const StartSet& c) {
        const StartSet sum = a ^ b;
        high = (a & b) | (sum & c);
        low = sum ^ c;
    }
    void add_held() {
        StartSet twos_a, twos_b, fours_a, fours_b, carry;
        add3(twos_a, slice[0], slice[0], held[0], held[1]);
        add3(twos_b, slice[0], slice[0], held[2], held[3]);
        add3(fours_a, slice[1], slice[1], twos_a, twos_b);
        add3(twos_a, slice[0], slice[0], held[4], held[5]);
        add3(twos_b, slice[0], slice[0], held[6], held[7]);
        add3(fours_b, slice[1], slice[1], twos_a, twos_b);
        add3(carry, slice[2], slice[2], fours_a, fours_b);
        held_count = 0;
        add_from(3, carry);
        if (++eights == kEightsBeforeFull) empty_slices();
    }
    // Adds one set at the place of slice k.
    void add_from(int k, const StartSet& set) {
        StartSet starts = set;
        for (; k < kSlices && any(starts); ++k) {
            StartSet& bits = slice[static_cast<std::size_t>(k)];
            const StartSet carry = bits & starts;
            bits ^= starts;
            starts = carry;
        }
    }
    void empty_slices() {
        for (int k = 0; k < held_count; ++k) add_from(0, held[static_cast<std::size_t>(k)]);
        held_count = 0;
        for (int k = 0; k < kSlices; ++k) {
            for_each_start(slice[static_cast<std::size_t>(k)],
                           [&](int b) { count[static_cast<std::size_t>(b)] += 1 << k; });
            slice[static_cast<std::size_t>(k)] = StartSet{};
        }
        eights = 0;
    }
    // The count of start b, once the slices are emptied.
    int of(int b) const { return count[static_cast<std::size_t>(b)]; }
};

// Storage for start sets on 32-byte boundaries, so that no set straddles two
// cache lines.
template <class T>
struct SetAllocator {
    using value_type = T;
    static constexpr std::align_val_t kAlignment{32};
    SetAllocator() = default;
    template <class U>
    SetAllocator(const SetAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), kAlignment)); }
    void deallocate(T* p, std::size_t) { ::operator delete(p, kAlignment); }
    friend bool operator==(const SetAllocator&, const SetAllocator&) { return true; }
};

// The sweep's tables: the starts that have reached each node, and those for
// which the node is in the current and in the next layer, with the nodes of
// these two layers also as bit maps over the node numbers, so that each layer
// is worked through in ascending node order.
struct LayerSweep {
    std::vector<StartSet, SetAllocator<StartSet>> reached, front, next;
    std::vector<std::uint64_t> in_front, in_next;  // one bit per node
    std::vector<std::int32_t> marked, layer;       // nodes reached; nodes of the current layer
    explicit LayerSweep(int numnp)
        : reached(static_cast<std::size_t>(numnp) + 1, StartSet{}),
          front(static_cast<std::size_t>(numnp) + 1, StartSet{}), next(static_cast<std::size_t>(numnp) + 1, StartSet{}),
          in_front(static_cast<std::size_t>(numnp) / 64 + 1, 0), in_next(static_cast<std::size_t>(numnp) / 64 + 1, 0) {}
};

// The words of a bit map over the node numbers that hold set bits.
struct WordRange {
    std::size_t low = SIZE_MAX, high = 0;
    void take(std::int32_t node) {
        low = std::min(low, static_cast<std::size_t>(node) / 64);
        high = std::max(high, static_cast<std::size_t>(node) / 64);
    }
};

// Calls f(node) for every node of the bit map `map` in ascending order and
// clears the map.
template <class F>
void drain(std::vector<std::uint64_t>& map, WordRange range, F&& f) {
    for (std::size_t k = range.low; k <= range.high && k < map.size(); ++k) {
        for (std::uint64_t bits = map[k]; bits != 0; bits &= bits - 1)
            f(static_cast<std::int32_t>(64 * k + static_cast<std::size_t>(std::countr_zero(bits))));
        map[k] = 0;
    }
}

// One layer's pass of a sweep: each node of the layer hands the running
// starts whose layer it is in on to each of its neighbours that they have not
// reached yet, which joins their next layer and is counted in it for those
// starts.  Most neighbours were reached before, so that test comes first and
// costs a load and a few vector operations.
struct LayerPass {
    std::span<const std::int32_t> layer;  // the layer's nodes, ascending
    StartSet running;
    StartSet* front;  // the starts whose layer holds a node; emptied by the pass
    StartSet* reached;
    StartSet* next;
    std::uint64_t* in_next;
    std::vector<std::int32_t>* marked;  // nodes reached for the first time
    LayerCounts* counts;  // the next layer's sizes
    WordRange next_words;  // the words of in_next the pass has set bits in
};

// A node's neighbour list and set are asked for this many nodes ahead of
// their use, so that they are on their way while earlier nodes are passed.
constexpr std::size_t kLookAhead = 16;

// Asks for the cache lines of a node's neighbour list (its first and last
// entries; a list of a block of hexahedra spans two or three lines).  Always
// inlined: as a call of its own, the compiler sees a routine without effects
// and drops the call.
[[gnu::always_inline]] inline void ask_for_list(const NeighbourLists& lists, int node) {
    const std::span<const std::int32_t> list = lists.of(node);
    if (list.empty()) return;
    __builtin_prefetch(list.data());
    __builtin_prefetch(&list.back());
}

// Start sets as the pass of a layer works on them: two 16-byte halves where
// the machine has 16-byte vector registers (the compiler does not lower the
// 32-byte vector type to them well).
#if defined(__SSE2__)
static_assert(kSetWords == 4, "a set is two 16-byte halves");
struct Halves {
    __m128i low, high;
};
Halves load(const StartSet* set) {
    const auto* halves = reinterpret_cast<const __m128i*>(set);
    return {_mm_loadu_si128(halves), _mm_loadu_si128(halves + 1)};
}
void store(StartSet* set, const Halves& h) {
    auto* halves = reinterpret_cast<__m128i*>(set);
    _mm_storeu_si128(halves, h.low);
    _mm_storeu_si128(halves + 1, h.high);
}
Halves operator&(const Halves& x, const Halves& y) {
    return {_mm_and_si128(x.low, y.low), _mm_and_si128(x.high, y.high)};
}
Halves operator|(const Halves& x, const Halves& y) {
    return {_mm_or_si128(x.low, y.low), _mm_or_si128(x.high, y.high)};
}
// x without the starts of y
Halves without(const Halves& x, const Halves& y) {
    return {_mm_andnot_si128(y.low, x.low), _mm_andnot_si128(y.high, x.high)};
}
bool empty(const Halves& x) {
    return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(x.low, x.high), _mm_setzero_si128())) == 0xFFFF;
}
#else
using Halves = StartSet;
Halves load(const StartSet* set) { return *set; }
void store(StartSet* set, const Halves& h) { *set = h; }
Halves without(const Halves& x, const Halves& y) { return x & ~y; }
bool empty(const Halves& x) { return !any(x); }
#endif

// A layer's pass on the neighbour lists `neighbours_of` gives; look_ahead(n)
// may ask for node n's list ahead of its use.
template <class NeighboursOf, class LookAhead>
void pass_layer(LayerPass& p, NeighboursOf&& neighbours_of, LookAhead&& look_ahead) {
    StartSet* const front = p.front;
    StartSet* const reached = p.reached;
    StartSet* const next = p.next;
    std::uint64_t* const in_next = p.in_next;
    WordRange words;
    const Halves running = load(&p.running);
    const std::size_t size = p.layer.size();
    for (std::size_t k = 0; k < size; ++k) {
        if (k + kLookAhead < size) {
            const std::int32_t ahead = p.layer[k + kLookAhead];
            __builtin_prefetch(&front[ahead]);
            look_ahead(ahead);
        }
        const std::int32_t u = p.layer[k];
        const Halves from = load(&front[u]) & running;
        front[u] = StartSet{};
        if (empty(from)) continue;
        for (const std::int32_t v : neighbours_of(u)) {
            const Halves before = load(&reached[v]);
            const Halves fresh = without(from, before);
            if (empty(fresh)) continue;
            if (empty(before)) p.marked->push_back(v);
            store(&reached[v], before | from);
            store(&next[v], load(&next[v]) | fresh);
            StartSet counted;
            store(&counted, fresh);
            p.counts->add(counted);
            in_next[static_cast<std::size_t>(v) / 64] |= std::uint64_t{1} << (v % 64);
            words.take(v);
        }
    }
    p.next_words = words;
}

#if defined(__SSE2__)
// The same with 32-byte registers on the neighbour lists in memory, for
// processors that have them.
__attribute__((target("avx2"))) void pass_layer_wide(LayerPass& p, const NeighbourLists& lists) {
    StartSet* const front = p.front;
    StartSet* const reached = p.reached;
    StartSet* const next = p.next;
    std::uint64_t* const in_next = p.in_next;
    const std::int64_t* const first = lists.start.data();
    const std::int32_t* const list = lists.list.data();
    WordRange words;
    const __m256i running = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&p.running));
    const std::size_t size = p.layer.size();
    for (std::size_t k = 0; k < size; ++k) {
        if (k + kLookAhead < size) {
            const std::int32_t ahead = p.layer[k + kLookAhead];
            __builtin_prefetch(&front[ahead]);
            ask_for_list(lists, ahead);
        }
        const std::int32_t u = p.layer[k];
        auto* const set = reinterpret_cast<__m256i*>(&front[u]);
        const __m256i from = _mm256_and_si256(_mm256_loadu_si256(set), running);
        _mm256_storeu_si256(set, _mm256_setzero_si256());
        if (_mm256_testz_si256(from, from)) continue;
        const std::int32_t* const end = list + first[u + 1];
        for (const std::int32_t* neighbour = list + first[u]; neighbour != end; ++neighbour) {
            const std::int32_t v = *neighbour;
            auto* const r = reinterpret_cast<__m256i*>(&reached[v]);
            const __m256i before = _mm256_loadu_si256(r);
            if (_mm256_testc_si256(before, from)) continue;  // every start of `from` is there
            if (_mm256_testz_si256(before, before)) p.marked->push_back(v);
            _mm256_storeu_si256(r, _mm256_or_si256(before, from));
            const __m256i fresh = _mm256_andnot_si256(before, from);
            auto* const n = reinterpret_cast<__m256i*>(&next[v]);
            _mm256_storeu_si256(n, _mm256_or_si256(_mm256_loadu_si256(n), fresh));
            StartSet counted;
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(&counted), fresh);
            p.counts->add(counted);
            in_next[static_cast<std::size_t>(v) / 64] |= std::uint64_t{1} << (v % 64);
            words.take(v);
        }
    }
    p.next_words = words;
}

bool wide_vectors_allowed = true;

bool wide_vectors() {
    static const bool present = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return present && wide_vectors_allowed;
}
#else
void pass_layer_wide(LayerPass&, const NeighbourLists&) {}
bool wide_vectors() { return false; }
#endif
}  // namespace

void allow_wide_vectors(bool allowed) {
#if defined(__SSE2__)
    wide_vectors_allowed = allowed;
#else
    (void)allowed;
#endif
}

namespace {

// Fills widest[b] with the widest layer of the group's b-th start when all
// its layers stay below limit[b], and with -1 otherwise.  farthest[b] bounds
// the distance of any node from that start (the mesh has `numnp` nodes, all
// connected): the nodes not yet reached lie in the layers still to come, so
// when there are too many of them for those layers to stay below the limit,
// the start ends before its widest layer is reached.
template <class PassLayer>
void widest_layers(std::span<const std::int32_t> group, std::span<const int> limit, std::span<const int> farthest,
                   int numnp, std::span<int> widest, LayerSweep& w, PassLayer&& pass_layer) {
    const int members = static_cast<int>(group.size());
    StartSet* const reached = w.reached.data();
    StartSet running{};
    WordRange front_words;
    w.marked.clear();
    std::array<int, kGroup> reached_count{};  // nodes within the layers done, per start
    for (int b = 0; b < members; ++b) {
        const std::int32_t start = group[static_cast<std::size_t>(b)];
        add_start(running, b);
        add_start(reached[start], b);
        add_start(w.front[start], b);
        w.in_front[static_cast<std::size_t>(start) / 64] |= std::uint64_t{1} << (start % 64);
        front_words.take(start);
        w.marked.push_back(start);
        widest[static_cast<std::size_t>(b)] = 0;
    }
    for (int depth = 0; any(running); ++depth) {
        // The next layer of every running start: the nodes next to its
        // current layer that it has not reached yet.
        w.layer.clear();
        drain(w.in_front, front_words, [&](std::int32_t u) { w.layer.push_back(u); });
        LayerCounts counts;
        LayerPass pass{w.layer, running, w.front.data(), reached, w.next.data(), w.in_next.data(),
                       &w.marked, &counts, {}};
        pass_layer(pass);
        std::swap(w.front, w.next);
        std::swap(w.in_front, w.in_next);
        front_words = pass.next_words;
        counts.empty_slices();
        // A start whose search has numbered every node stays a candidate; a
        // layer reaching the limit ends the start.
        for_each_start(running, [&](int b) {
            const auto slot = static_cast<std::size_t>(b);
            const int size = counts.of(b);
            reached_count[slot] += size;
            // The nodes not reached yet lie in the layers depth + 2 up to
            // farthest[b]; one of those holds at least their share.
            const std::int64_t rest = numnp - 1 - reached_count[slot];
            const std::int64_t layers_left = farthest[slot] - depth - 1;
            if (size == 0) {
                drop_start(running, b);
            } else if (size >= limit[slot] ||
                       (rest > 0 && layers_left > 0 && (rest + layers_left - 1) / layers_left >= limit[slot])) {
                widest[slot] = -1;
                drop_start(running, b);
            } else {
                widest[slot] = std::max(widest[slot], size);
            }
        });
    }
    drain(w.in_front, front_words, [&](std::int32_t u) { w.front[u] = StartSet{}; });
    for (const std::int32_t v : w.marked) reached[v] = StartSet{};
}

// A lower bound of the largest difference of any numbering from a node at
// distance delta of a node whose search has run: every breadth-first
// numbering numbers the nodes layer by layer, so its largest difference is at
// least the size of each layer of nodes at one distance from its start.  The
// layers of a start at distance delta from `layers`' start are not known, but
// between the distances r1 and r2 they hold at least the nodes within
// r2 - delta and beyond r1 + delta of the known start, so one of those
// r2 - r1 layers holds at least their share.
void layer_bounds(const std::vector<std::int64_t>& ball, std::vector<std::int32_t>& bound) {
    constexpr int kFarthest = 64;  // distances that get a bound
    constexpr int kWidest = 128;   // layers a share is spread over
    const int ecc = static_cast<int>(ball.size()) - 1;
    const std::int64_t total = ball.back();
    const auto within = [&](int r) { return r < 0 ? 0 : ball[static_cast<std::size_t>(std::min(r, ecc))]; };
    // A long, thin mesh has many layers: fewer distances and narrower spreads
    // keep the work of one bound table within a few passes over the nodes.
    const std::int64_t budget = 16 * total / (ecc + 1);
    int farthest = std::min(ecc, kFarthest), widest = kWidest;
    while (static_cast<std::int64_t>(farthest + 1) * widest > budget && widest > 4) widest /= 2;
    while (static_cast<std::int64_t>(farthest + 1) * widest > budget && farthest > 0) farthest /= 2;
    bound.assign(static_cast<std::size_t>(farthest) + 1, 0);
    for (int delta = 0; delta <= farthest; ++delta) {
        std::int64_t best = 0;
        for (int r1 = 0; r1 + delta < ecc; ++r1) {
            const std::int64_t beyond = within(r1 + delta);
            for (int r2 = r1 + 1; r2 <= std::min(ecc + delta, r1 + widest); ++r2) {
                const std::int64_t count = std::min(within(r2 - delta), total) - beyond;
                if (count <= 0) continue;
                const std::int64_t width = r2 - r1;
                best = std::max(best, (count + width - 1) / width);
            }
        }
        bound[static_cast<std::size_t>(delta)] = static_cast<std::int32_t>(std::min<std::int64_t>(best, INT32_MAX));
    }
}

// Distances from `start` to every node (the mesh is in one piece); returns
// the farthest node.  s.queue is left in the order the nodes were reached.
template <class NeighboursOf>
std::int32_t distances_from(int start, int numnp, SearchTables& s, std::vector<std::int32_t>& distance,
                            NeighboursOf&& neighbours_of) {
    std::fill(distance.begin(), distance.end(), -1);
    distance[start] = 0;
    s.queue[1] = start;
    int last = 1;
    for (int head = 1; head <= last; ++head) {
        const std::int32_t h = s.queue[head];
        for (const std::int32_t m : neighbours_of(h)) {
            if (distance[m] >= 0) continue;
            distance[m] = distance[h] + 1;
            s.queue[++last] = m;
        }
    }
    return s.queue[numnp];
}

// Runs a part of the search, part(team), on a team of `threads` threads;
// when the team runs short of memory (each member holds tables of its own),
// the part starts over on the calling thread alone, which holds them once.
// The search's results do not depend on the team, so neither run differs;
// memory short on one thread too ends the run.
template <class Part>
void on_threads_or_alone(int threads, Part&& part) {
    if (threads > 1) {
        try {
            part(threads);
            return;
        } catch (const platform::NotEnoughMemory&) {
        } catch (const std::bad_alloc&) {
        }
    }
    part(1);
}

// An upper bound of every node's distance to the node farthest from it: a
// node n is at most d(n, c) + (the farthest distance from c) from any node,
// for any node c.  The bound is taken from a node near the middle of the
// mesh, halfway between two nodes far apart, and from its neighbours, whose
// farthest distances differ and make the bound exact in more places.  The
// searches from these centres are shared out among `threads` threads; the
// bound, a least value, does not depend on who searched which.
template <class NeighboursOf>
std::vector<std::int32_t> farthest_bounds(int numnp, SearchTables& s, NeighboursOf&& neighbours_of, int threads) {
    std::vector<std::int32_t> bound(static_cast<std::size_t>(numnp) + 1, INT32_MAX);
    std::vector<std::int32_t> distance(static_cast<std::size_t>(numnp) + 1);
    const std::int32_t one_end = distances_from(1, numnp, s, distance, neighbours_of);
    std::int32_t middle = distances_from(one_end, numnp, s, distance, neighbours_of);
    const std::int32_t halfway = distance[middle] / 2;
    while (distance[middle] > halfway) {
        for (const std::int32_t m : neighbours_of(middle)) {
            if (distance[m] == distance[middle] - 1) {
                middle = m;
                break;
            }
        }
    }
    // A node with many neighbours would cost a search each; 26 neighbours
    // (those of a node inside a block of hexahedra) are enough.
    constexpr std::size_t kCentres = 27;
    std::vector<std::int32_t> centres{middle};
    for (const std::int32_t m : neighbours_of(middle))
        if (centres.size() < kCentres) centres.push_back(m);
    std::vector<std::vector<std::int32_t>> bounds;
    on_threads_or_alone(std::clamp(threads, 1, static_cast<int>(centres.size())), [&](int team) {
        bounds.clear();
        bounds.shrink_to_fit();
        bounds.assign(static_cast<std::size_t>(team),
                      std::vector<std::int32_t>(static_cast<std::size_t>(numnp) + 1, INT32_MAX));
        platform::run_on_threads(team, [&](int thread, int size) {
            SearchTables tables(numnp);
            std::vector<std::int32_t> reached(static_cast<std::size_t>(numnp) + 1);
            std::vector<std::int32_t>& own = bounds[static_cast<std::size_t>(thread)];
            for (std::size_t c = static_cast<std::size_t>(thread); c < centres.size();
                 c += static_cast<std::size_t>(size)) {
                const std::int32_t farthest =
                    reached[distances_from(centres[c], numnp, tables, reached, neighbours_of)];
                for (int node = 1; node <= numnp; ++node) own[node] = std::min(own[node], reached[node] + farthest);
            }
        });
    });
    for (const std::vector<std::int32_t>& own : bounds)
        for (int node = 1; node <= numnp; ++node) bound[node] = std::min(bound[node], own[node]);
    return bound;
}

// Landmarks: full searches whose layers bound the starts around them, so that
// a start whose bound already reaches its limit needs no sweep.
struct Landmarks {
    std::vector<std::int32_t> lower, distance, bound;
    std::vector<std::int64_t> ball;
    int count = 0;
    explicit Landmarks(int numnp)
        : lower(static_cast<std::size_t>(numnp) + 1, 0), distance(static_cast<std::size_t>(numnp) + 1, 0) {}
};
constexpr int kLandmarks = 400;
constexpr int kTrialLandmarks = 16;
constexpr int kSparedPerLandmark = 16;

template <class NeighboursOf>
void add_landmark(int start, int numnp, SearchTables& s, Landmarks& l, NeighboursOf&& neighbours_of) {
    ++l.count;
    // Layer sizes of this search, as the nodes within each distance.
    const int ecc = l.distance[distances_from(start, numnp, s, l.distance, neighbours_of)];
    l.ball.assign(static_cast<std::size_t>(ecc) + 1, 0);
    for (int node = 1; node <= numnp; ++node) ++l.ball[static_cast<std::size_t>(l.distance[node])];
    for (int r = 1; r <= ecc; ++r) l.ball[r] += l.ball[r - 1];
    layer_bounds(l.ball, l.bound);
    const int farthest = static_cast<int>(l.bound.size()) - 1;
    for (int node = 1; node <= numnp; ++node)
        if (l.distance[node] <= farthest) l.lower[node] = std::max(l.lower[node], l.bound[l.distance[node]]);
}

// Groups of up to kGroup starts that lie close together, so that a sweep's
// layers stay thin: each group takes the nearest nodes not yet grouped around
// the first node not yet grouped, looking at a bounded number of nodes.
template <class NeighboursOf>
std::vector<std::int32_t> group_starts(int numnp, SearchTables& s, std::vector<std::int32_t>& group_end,
                                       NeighboursOf&& neighbours_of) {
    constexpr int kLookedAt = 16 * kGroup;
    std::vector<std::int32_t> grouped;
    grouped.reserve(static_cast<std::size_t>(numnp));
    std::vector<char> taken(static_cast<std::size_t>(numnp) + 1, 0);
    group_end.clear();
    for (int seed = 1; seed <= numnp; ++seed) {
        if (taken[seed]) continue;
        const std::int32_t stamp = ++s.current;
        s.stamp[seed] = stamp;
        s.queue[1] = seed;
        int last = 1, members = 0;
        for (int head = 1; head <= last && members < kGroup; ++head) {
            const std::int32_t h = s.queue[head];
            if (!taken[h]) {
                taken[h] = 1;
                grouped.push_back(h);
                ++members;
            }
            if (last >= kLookedAt) continue;
            for (const std::int32_t m : neighbours_of(h)) {
                if (s.stamp[m] == stamp) continue;
                s.stamp[m] = stamp;
                s.queue[++last] = m;
            }
        }
        group_end.push_back(static_cast<std::int32_t>(grouped.size()));
    }
    return grouped;
}

// The best numbering found by any thread, shared by the team.  Its
// (difference, start) pair is also kept in one word, so that a thread can
// read its limits without the lock.
struct SharedBest {
    std::mutex lock;
    BestSoFar best;
    std::atomic<std::uint64_t> key{0};
    explicit SharedBest(int mbest) : best{mbest, 0, {}} { publish(); }
    void publish() {
        key.store(static_cast<std::uint64_t>(static_cast<std::uint32_t>(best.difference)) << 32 |
                  static_cast<std::uint32_t>(best.start));
    }
    int limit(int input_start) const {
        const std::uint64_t k = key.load(std::memory_order_relaxed);
        const BestSoFar now{static_cast<int>(k >> 32), static_cast<int>(k & 0xffffffffu), {}};
        return now.limit(input_start);
    }
    // Keeps the numbering in `queue` if it is still better than the best.
    void offer(int difference, int input_start, const std::vector<std::int32_t>& queue) {
        const std::lock_guard<std::mutex> held(lock);
        if (difference >= best.limit(input_start)) return;
        best.difference = difference;
        best.start = input_start;
        best.order.assign(queue.begin(), queue.end());
        publish();
    }
};

// The search from every start.  Needs a mesh for which numbering_possible
// holds; `input_of(n)` is the input number of node n, which orders equal
// results; `pass_layer` makes one layer's pass of a sweep.  Returns true with
// the new numbers in JNT and the best difference in `mbest` when a numbering
// is better than `mbest` on entry.
//
// The groups of starts are handed out to a team of `threads` threads, each
// with its own tables, sweeps and landmarks, and all measuring against the
// best numbering any of them has found.  The numbering kept is the one of
// the pair (difference, start) lowest of all, and a start is spared only
// when it cannot beat a numbering already found, so the result is the same
// for any team and any order in which the groups are taken.
template <class NeighboursOf, class InputOf, class PassLayer>
bool search_every_start(int numnp, int& mbest, platform::View1<std::int32_t> jnt, SearchTables& s,
                        NeighboursOf&& neighbours_of, InputOf&& input_of, PassLayer&& pass_layer, int threads) {
    SharedBest shared(mbest);
    std::vector<std::int32_t> group_end;
    const std::vector<std::int32_t> grouped = group_starts(numnp, s, group_end, neighbours_of);
    const std::vector<std::int32_t> farthest = farthest_bounds(numnp, s, neighbours_of, threads);
    std::atomic<std::size_t> next_group{0};
    threads = static_cast<int>(std::clamp<std::size_t>(static_cast<std::size_t>(std::max(threads, 1)), 1,
                                                        std::max<std::size_t>(group_end.size(), 1)));

    // A team that runs short starts over alone: the groups are handed out
    // again, and the best numbering the team found stays a numbering to beat.
    on_threads_or_alone(threads, [&](int team) {
        next_group.store(0);
        platform::run_on_threads(team, [&](int thread, int) {
            SearchTables own(thread == 0 ? 0 : numnp);
            SearchTables& tables = thread == 0 ? s : own;
            LayerSweep sweep(numnp);
            Landmarks marks(numnp);
            const auto open = [&](std::int32_t node) { return marks.lower[node] < shared.limit(input_of(node)); };

            // One sweep over up to kGroup open starts, then the search from each
            // start whose layers all stayed below its limit, the narrowest first.
            std::vector<std::int32_t> members;
            std::array<int, kGroup> limit{}, widest{}, far{};
            std::vector<std::pair<int, std::int32_t>> candidates;  // (widest layer, node)
            const auto try_starts = [&](std::span<const std::int32_t> starts) {
                members.clear();
                for (const std::int32_t node : starts) {
                    if (!open(node)) continue;
                    limit[members.size()] = shared.limit(input_of(node));
                    far[members.size()] = farthest[node];
                    members.push_back(node);
                }
                if (members.empty()) return;
                widest_layers(members, std::span<const int>(limit.data(), members.size()),
                              std::span<const int>(far.data(), members.size()), numnp,
                              std::span<int>(widest.data(), members.size()), sweep, pass_layer);
                candidates.clear();
                for (std::size_t b = 0; b < members.size(); ++b)
                    if (widest[b] >= 0) candidates.emplace_back(widest[b], members[b]);
                std::sort(candidates.begin(), candidates.end(), [&](const auto& x, const auto& y) {
                    return x.first != y.first ? x.first < y.first : input_of(x.second) < input_of(y.second);
                });
                for (const auto& [layer, node] : candidates) {
                    const int limit_here = shared.limit(input_of(node));
                    if (layer >= limit_here) continue;
                    const int difference = search_from(node, numnp, limit_here, tables, neighbours_of);
                    if (difference < 0) continue;
                    shared.offer(difference, input_of(node), tables.queue);
                }
            };

            // Group by group: a landmark at a group most of whose starts are
            // still open, while landmarks keep sparing enough starts.  A group
            // with many open starts is swept as it is; the few open starts of
            // other groups wait until a sweep's worth has gathered.
            std::vector<std::int32_t> batch, waiting;
            std::int64_t spared = 0;  // starts whose bound spared them the sweep
            const auto take_waiting = [&] {
                const auto taken =
                    static_cast<std::ptrdiff_t>(std::min(waiting.size(), static_cast<std::size_t>(kGroup)));
                batch.assign(waiting.begin(), waiting.begin() + taken);
                waiting.erase(waiting.begin(), waiting.begin() + taken);
            };
            for (;;) {
                batch.clear();
                while (batch.empty()) {
                    const std::size_t g = next_group.fetch_add(1);
                    if (g >= group_end.size()) break;
                    const auto begin = static_cast<std::size_t>(g == 0 ? 0 : group_end[g - 1]);
                    const auto end = static_cast<std::size_t>(group_end[g]);
                    const std::span<const std::int32_t> group(grouped.data() + begin, end - begin);
                    std::size_t open_count = static_cast<std::size_t>(std::count_if(group.begin(), group.end(), open));
                    if (open_count * 4 > group.size() && marks.count < kLandmarks &&
                        (marks.count < kTrialLandmarks || spared >= kSparedPerLandmark * std::int64_t{marks.count})) {
                        add_landmark(group[0], numnp, tables, marks, neighbours_of);
                        open_count = static_cast<std::size_t>(std::count_if(group.begin(), group.end(), open));
                    }
                    spared += static_cast<std::int64_t>(group.size() - open_count);
                    if (open_count * 2 >= group.size()) {
                        std::copy_if(group.begin(), group.end(), std::back_inserter(batch), open);
                    } else {
                        std::copy_if(group.begin(), group.end(), std::back_inserter(waiting), open);
                        if (waiting.size() >= static_cast<std::size_t>(kGroup)) take_waiting();
                    }
                }
                if (batch.empty() && !waiting.empty()) take_waiting();
                if (batch.empty()) break;
                try_starts(batch);
            }
        });
    });

    const BestSoFar& best = shared.best;
    if (best.order.empty()) return false;
    mbest = best.difference;
    for (int k = 1; k <= numnp; ++k) jnt(input_of(best.order[static_cast<std::size_t>(k)])) = k;
    return true;
}

}  // namespace

bool best_numbering(const NeighbourLists& n, int& mbest, platform::View1<std::int32_t> jnt, int threads) {
    const int numnp = n.NUMNP;
    const auto listed = [&n](int node) { return n.of(node); };
    SearchTables s(numnp);
    if (!numbering_possible(numnp, s, listed)) return false;
    // The searches run on the nodes renamed in the order the search from node
    // 1 reached them, so that one search's tables are read close together;
    // every node keeps its neighbours in their order.
    const std::vector<std::int32_t> input(s.queue);  // input[k]: input number of node k
    std::vector<std::int32_t> renamed(static_cast<std::size_t>(numnp) + 1);
    for (int k = 1; k <= numnp; ++k) renamed[input[k]] = k;
    NeighbourLists near;
    near.NUMNP = numnp;
    near.start.assign(static_cast<std::size_t>(numnp) + 2, 0);
    near.list.reserve(n.list.size());
    for (int k = 1; k <= numnp; ++k) {
        near.start[k] = static_cast<std::int64_t>(near.list.size());
        for (const std::int32_t m : listed(input[k])) near.list.push_back(renamed[m]);
    }
    near.start[numnp + 1] = static_cast<std::int64_t>(near.list.size());
    return search_every_start(
        numnp, mbest, jnt, s,
        [&near](int node) { return near.of(node); },
        [&input](int node) { return input[node]; },
        [&near](LayerPass& p) {
            if (wide_vectors()) {
                pass_layer_wide(p, near);
                return;
            }
            pass_layer(p, [&near](int node) { return near.of(node); },
                       [&near](int node) { ask_for_list(near, node); });
        },
        threads > 0 ? threads : platform::worker_threads());
}

// The lists come from BW.TMP one at a time: the search reads them in the
// input numbering, without asking for lists ahead.
bool best_numbering_from(int numnp, const std::function<std::span<const std::int32_t>(int)>& neighbours_of,
                         int& mbest, platform::View1<std::int32_t> jnt) {
    SearchTables s(numnp);
    return numbering_possible(numnp, s, neighbours_of) &&
           search_every_start(numnp, mbest, jnt, s, neighbours_of, [](int node) { return node; },
                              [&](LayerPass& p) { pass_layer(p, neighbours_of, [](int) {}); }, 1);
}

}  // namespace kurvo
