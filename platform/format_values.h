// Item lists seen one value at a time: arrays are taken apart into their
// elements, integers of every width become one 64-bit integer, single and
// double precision stay apart because they are written differently.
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

class OutCursor {
public:
    explicit OutCursor(std::span<const OutItem> items) : items_(items) {}

    // True when a value is left; steps over empty arrays.
    bool more() {
        while (index_ < items_.size()) {
            if (element_ < length(items_[index_])) return true;
            ++index_;
            element_ = 0;
        }
        return false;
    }

    // The next value; call only after more() returned true.
    OutValue next() {
        OutValue value = std::visit([this](const auto& item) { return take(item); }, items_[index_]);
        ++element_;
        return value;
    }

private:
    template <class T>
    static std::size_t length(const std::span<const T>& s) { return s.size(); }
    template <class T>
    static std::size_t length(const T&) { return 1; }
    static std::size_t length(const OutItem& item) {
        return std::visit([](const auto& x) { return length(x); }, item);
    }

    template <class T>
    static OutValue scalar(const T& v) {
        OutValue value;
        if constexpr (std::is_same_v<T, float>) {
            value.kind = OutValue::Single;
            value.real = v;
        } else if constexpr (std::is_same_v<T, double>) {
            value.kind = OutValue::Double;
            value.real = v;
        } else if constexpr (std::is_same_v<T, std::string_view>) {
            value.kind = OutValue::Text;
            value.text = v;
        } else if constexpr (std::is_same_v<T, std::string>) {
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

    template <class T>
    OutValue take(const std::span<const T>& s) const { return scalar(s[element_]); }
    template <class T>
    OutValue take(const T& v) const { return scalar(v); }

    std::span<const OutItem> items_;
    std::size_t index_ = 0;
    std::size_t element_ = 0;
};

}  // namespace platform::fmt
