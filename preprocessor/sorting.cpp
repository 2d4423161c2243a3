// The sort helpers.  Each gives the order of a selection sort that takes the
// smallest remaining entry, the last of equal ones, in n log n.
#include "preprocessor/sorting.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace kurvo {

namespace {
template <class T>
void sort_taking_last_of_equal(platform::View1<T> a, platform::View1<T> b, int n) {
    if (n < 1) return;
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 1);
    std::stable_sort(order.begin(), order.end(), [&](int i, int j) {
        if (a(i) < a(j)) return true;
        if (a(j) < a(i)) return false;
        return i > j;  // equal entries: the later one first
    });
    for (int i = 1; i <= n; ++i) b(i) = a(order[i - 1]);
    for (int i = 1; i <= n; ++i) a(i) = b(i);
}
}  // namespace

void SORTI(platform::View1<std::int32_t> a, platform::View1<std::int32_t> b, int n) {
    sort_taking_last_of_equal(a, b, n);
}

void SORTR(platform::View1<float> a, platform::View1<float> b, int n) { sort_taking_last_of_equal(a, b, n); }

void SORTDATA(platform::View2<float> a, platform::View2<float> b, platform::View1<std::int32_t> icvb, int ncol,
              int nrow, int nicvb, int keycol, int idir) {
    if (nrow < 1) return;
    const auto key = [&](int row) { return static_cast<int>(a(keycol, row)); };
    std::vector<int> order(static_cast<std::size_t>(nrow));
    std::iota(order.begin(), order.end(), 1);
    std::stable_sort(order.begin(), order.end(),
                     [&](int i, int j) { return idir == 1 ? key(i) > key(j) : key(i) < key(j); });
    for (int i = 1; i <= nrow; ++i)
        for (int col = 1; col <= ncol; ++col) b(col, i) = a(col, order[i - 1]);
    // The key column of the rows read is used up.
    for (int row = 1; row <= nrow; ++row) a(keycol, row) = 0.0f;
    const auto sorted_key = [&](int row) { return static_cast<int>(b(keycol, row)); };
    for (int i = 1; i <= nrow; ++i) {
        const int k = sorted_key(i);
        if (k < 1 || k > nicvb) continue;
        if (i == 1 || k != sorted_key(i - 1)) icvb(k) = i;
    }
}

}  // namespace kurvo
