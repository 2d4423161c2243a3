// Item lists seen one element at a time: arrays are taken apart into their
// elements.  For writes, integers of every width become one 64-bit integer;
// single and double precision stay apart because they are written differently.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "platform/io.h"

namespace platform::fmt {

struct OutValue {
    enum Kind { Integer, Single, Double, Text } kind = Integer;
    bool wide = false;  // a 64-bit integer (list-directed writes size it apart)
    std::int64_t integer = 0;
    double real = 0.0;  // a single-precision value converts exactly
    std::string_view text;
};

// Walks a list of items, scalars and arrays, one element at a time.
template <class Item>
class ElementCursor {
public:
    explicit ElementCursor(std::span<const Item> items) : items_(items) {}

    // True when an element is left; steps over empty arrays.
    bool more() {
        while (index_ < items_.size()) {
            if (element_ < std::visit([](const auto& x) { return length(x); }, items_[index_])) return true;
            ++index_;
            element_ = 0;
        }
        return false;
    }

    // Gives the next scalar item or array element to `convert` and returns
    // its result; call only after more() returned true.
    template <class Convert>
    auto next(Convert&& convert) {
        auto result = std::visit([&](const auto& x) { return pick(x, convert); }, items_[index_]);
        ++element_;
        return result;
    }

private:
    template <class T>
    static std::size_t length(const std::span<T>& s) { return s.size(); }
    template <class T>
    static std::size_t length(const T&) { return 1; }

    template <class T, class Convert>
    auto pick(const std::span<T>& s, Convert& convert) const { return convert(s[element_]); }
    template <class T, class Convert>
    auto pick(const T& x, Convert& convert) const { return convert(x); }

    std::span<const Item> items_;
    std::size_t index_ = 0;
    std::size_t element_ = 0;
};

// The value an output element stands for.
template <class T>
OutValue out_value(const T& v) {
    OutValue value;
    if constexpr (std::is_same_v<T, float>) {
        value.kind = OutValue::Single;
        value.real = v;
    } else if constexpr (std::is_same_v<T, double>) {
        value.kind = OutValue::Double;
        value.real = v;
    } else if constexpr (std::is_same_v<T, std::string_view> || std::is_same_v<T, std::string>) {
        value.kind = OutValue::Text;
        value.text = v;
    } else if constexpr (std::is_same_v<T, char>) {
        value.kind = OutValue::Text;
        value.text = std::string_view(&v, 1);
    } else {
        value.kind = OutValue::Integer;
        value.wide = std::is_same_v<T, std::int64_t>;
        value.integer = v;
    }
    return value;
}

class OutCursor {
public:
    explicit OutCursor(std::span<const OutItem> items) : cursor_(items) {}
    bool more() { return cursor_.more(); }
    OutValue next() {
        return cursor_.next([](const auto& v) { return out_value(v); });
    }

private:
    ElementCursor<OutItem> cursor_;
};

}  // namespace platform::fmt
