// Free-format (list-directed) reads, as gfortran reads them.
//
// The values of one read are separated by blanks, a comma (with blanks around
// it) or record ends; a read takes as many records as it needs and the rest
// of its last record is dropped.  Two commas with nothing between them, or a
// comma first in the read, give a null value that leaves its item unchanged;
// a slash ends the read and leaves every remaining item unchanged.  "r*c"
// stands for r copies of c, "r*" for r null values.  Texts are read up to
// the next separator unless quoted with ' or " (a doubled quote stands for
// itself; a quoted text may run on into the next record).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/format.h"
#include "platform/host.h"
#include "platform/io.h"

namespace platform::fmt {

namespace {

using RecordSource = std::function<bool(std::string&)>;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool ends_value(char c) { return is_blank(c) || c == ',' || c == '/'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

struct Token {
    enum Kind { Value, Null, Slash, End, Bad } kind = Value;
    std::string text;
    bool quoted = false;
};

// Splits the records of one read into values, nulls and a closing slash.
class Lexer {
public:
    explicit Lexer(const RecordSource& next) : next_(next) {}

    Token next() {
        if (repeat_left_ > 0) {
            --repeat_left_;
            return repeated_;
        }
        while (true) {
            while (pos_ < record_.size() && is_blank(record_[pos_])) ++pos_;
            if (pos_ >= record_.size()) {
                if (!fetch()) return Token{Token::End, {}, false};
                continue;
            }
            const char c = record_[pos_];
            if (c == ',') {
                ++pos_;
                if (separator_due_) {
                    // The comma that separates the previous value from the next.
                    separator_due_ = false;
                    continue;
                }
                return Token{Token::Null, {}, false};
            }
            if (c == '/') {
                ++pos_;
                return Token{Token::Slash, {}, false};
            }
            return value();
        }
    }

private:
    bool fetch() {
        if (!next_(record_)) return false;
        if (!record_.empty() && record_.back() == '\r') record_.pop_back();
        pos_ = 0;
        return true;
    }

    // A value, with its repeat count when it has one.
    Token value() {
        separator_due_ = true;
        std::size_t digits_end = pos_;
        while (digits_end < record_.size() && is_digit(record_[digits_end])) ++digits_end;
        std::int64_t repeat = 1;
        if (digits_end > pos_ && digits_end < record_.size() && record_[digits_end] == '*') {
            repeat = 0;
            for (std::size_t i = pos_; i < digits_end; ++i) {
                repeat = repeat * 10 + (record_[i] - '0');
                if (repeat > std::numeric_limits<std::int32_t>::max()) return Token{Token::Bad, {}, false};
            }
            if (repeat == 0) return Token{Token::Bad, {}, false};
            pos_ = digits_end + 1;
            if (pos_ >= record_.size() || ends_value(record_[pos_])) {
                return repeat_of(Token{Token::Null, {}, false}, repeat);  // "r*": r null values
            }
        }
        Token token;
        if (record_[pos_] == '\'' || record_[pos_] == '"') {
            token = quoted();
        } else {
            const std::size_t start = pos_;
            while (pos_ < record_.size() && !ends_value(record_[pos_])) ++pos_;
            token.text = record_.substr(start, pos_ - start);
        }
        if (token.kind != Token::Value) return token;
        return repeat_of(std::move(token), repeat);
    }

    Token repeat_of(Token token, std::int64_t repeat) {
        repeat_left_ = repeat - 1;
        if (repeat_left_ > 0) repeated_ = token;
        return token;
    }

    Token quoted() {
        const char quote = record_[pos_++];
        Token token;
        token.quoted = true;
        while (true) {
            if (pos_ >= record_.size()) {
                // The text runs on into the next record; the record end adds
                // nothing.  The end of the file closes the text.
                if (!fetch()) return token;
                continue;
            }
            const char c = record_[pos_++];
            if (c != quote) {
                token.text.push_back(c);
                continue;
            }
            if (pos_ < record_.size() && record_[pos_] == quote) {
                token.text.push_back(quote);
                ++pos_;
                continue;
            }
            break;
        }
        // The closing quote must be followed by a separator.
        if (pos_ < record_.size() && !ends_value(record_[pos_])) return Token{Token::Bad, {}, false};
        return token;
    }

    const RecordSource& next_;
    std::string record_;
    std::size_t pos_ = 0;
    bool separator_due_ = false;  // a value was read; one comma after it is its separator
    std::int64_t repeat_left_ = 0;
    Token repeated_;
};

// An integer: optional sign and digits only (a real such as "3.0" does not read).
template <class Int>
bool to_integer(const Token& token, Int& out) {
    if (token.quoted) return false;
    std::string_view s = token.text;
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return false;
    const std::uint64_t limit = negative ? std::uint64_t(std::numeric_limits<Int>::max()) + 1
                                         : std::uint64_t(std::numeric_limits<Int>::max());
    std::uint64_t value = 0;
    for (char c : s) {
        if (!is_digit(c)) return false;
        const unsigned digit = static_cast<unsigned>(c - '0');
        if (value > (limit - digit) / 10) return false;  // does not fit the item
        value = value * 10 + digit;
    }
    out = negative ? static_cast<Int>(-static_cast<std::int64_t>(value - 1) - 1) : static_cast<Int>(value);
    return true;
}

bool same_word(std::string_view s, std::string_view word) {
    if (s.size() != word.size()) return false;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != word[i]) return false;
    return true;
}

// A real: [sign] digits [. digits] [exponent], where the exponent is a letter
// E, D or Q with an optional sign and digits, or a sign and digits alone
// ("1.5+3"); or Inf, Infinity, NaN.  At least one mantissa digit.
template <class Real>
bool to_real(const Token& token, Real& out) {
    if (token.quoted) return false;
    std::string_view s = token.text;
    std::string normal;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        normal.push_back(s[0]);
        s.remove_prefix(1);
    }
    const bool negative = !normal.empty() && normal[0] == '-';
    if (same_word(s, "inf") || same_word(s, "infinity")) {
        out = negative ? -std::numeric_limits<Real>::infinity() : std::numeric_limits<Real>::infinity();
        return true;
    }
    if (same_word(s, "nan") || (s.size() > 4 && same_word(s.substr(0, 4), "nan(") && s.back() == ')')) {
        out = std::numeric_limits<Real>::quiet_NaN();
        return true;
    }
    std::size_t i = 0;
    int mantissa_digits = 0;
    while (i < s.size() && is_digit(s[i])) normal.push_back(s[i++]), ++mantissa_digits;
    if (i < s.size() && s[i] == '.') {
        normal.push_back(s[i++]);
        while (i < s.size() && is_digit(s[i])) normal.push_back(s[i++]), ++mantissa_digits;
    }
    if (mantissa_digits == 0) return false;
    if (i < s.size()) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i])));
        if (c == 'e' || c == 'd' || c == 'q') ++i;
        else if (c != '+' && c != '-') return false;
        normal.push_back('e');
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) normal.push_back(s[i++]);
        int exponent_digits = 0;
        while (i < s.size() && is_digit(s[i])) normal.push_back(s[i++]), ++exponent_digits;
        if (exponent_digits == 0 || i != s.size()) return false;
    }
    // The decimal value rounds straight to the item's precision.
    if constexpr (std::is_same_v<Real, float>) out = std::strtof(normal.c_str(), nullptr);
    else out = std::strtod(normal.c_str(), nullptr);
    return true;
}

void to_text(const Token& token, std::string& out) { out = token.text; }

void to_fixed_text(const Token& token, const FixedText& out) {
    std::string value = token.text;
    value.resize(out.length, ' ');
    *out.target = std::move(value);
}

// Stores one value into one scalar item.  False when it does not read.
struct Store {
    const Token& token;
    bool operator()(std::int8_t* p) const { return to_integer(token, *p); }
    bool operator()(std::int16_t* p) const { return to_integer(token, *p); }
    bool operator()(std::int32_t* p) const { return to_integer(token, *p); }
    bool operator()(std::int64_t* p) const { return to_integer(token, *p); }
    bool operator()(float* p) const { return to_real(token, *p); }
    bool operator()(double* p) const { return to_real(token, *p); }
    bool operator()(std::string* p) const { return to_text(token, *p), true; }
    bool operator()(const FixedText& t) const { return to_fixed_text(token, t), true; }
    bool operator()(char* p) const {
        *p = token.text.empty() ? ' ' : token.text[0];
        return true;
    }
};

// The number of values an item takes: one for a scalar, its length for an array.
std::size_t count_of(const InItem& item) {
    return std::visit(
        [](const auto& v) -> std::size_t {
            using V = std::decay_t<decltype(v)>;
            if constexpr (requires { v.size(); } && !std::is_same_v<V, FixedText>) return v.size();
            else return 1;
        },
        item);
}

// Stores a value into element `index` of an item.
bool store(const InItem& item, std::size_t index, const Token& token) {
    const Store put{token};
    return std::visit(
        [&](const auto& v) -> bool {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, FixedText>) return put(v);
            else if constexpr (requires { v.size(); }) return put(&v[index]);
            else return put(v);
        },
        item);
}

}  // namespace

IoStatus read_list(const RecordSource& next_record, std::span<const InItem> items) {
    std::size_t total = 0;
    for (const InItem& item : items) total += count_of(item);
    if (total == 0) {
        // A read of nothing still passes over one record.
        std::string skipped;
        return next_record(skipped) ? IoStatus::Ok : IoStatus::End;
    }
    Lexer lexer(next_record);
    for (const InItem& item : items) {
        const std::size_t n = count_of(item);
        for (std::size_t index = 0; index < n; ++index) {
            const Token token = lexer.next();
            switch (token.kind) {
                case Token::End: return IoStatus::End;
                case Token::Bad: return IoStatus::BadValue;
                case Token::Slash: return IoStatus::Ok;
                case Token::Null: continue;
                case Token::Value:
                    if (!store(item, index, token)) return IoStatus::BadValue;
                    break;
            }
        }
    }
    return IoStatus::Ok;
}

}  // namespace platform::fmt

namespace platform {

IoStatus try_read_list_text(std::span<const std::string> records, std::span<const InItem> items) {
    std::size_t next = 0;
    const fmt::RecordSource source = [&](std::string& record) {
        if (next >= records.size()) return false;
        record = records[next++];
        return true;
    };
    return fmt::read_list(source, items);
}

std::int64_t free_format_value_bound(std::string_view name, int text_records, std::int64_t longest_read) {
    std::ifstream in(host_path(name), std::ios::binary);
    if (!in) return -1;
    // Every value a read takes stands on at least one byte of its own (a
    // null value on its comma, the last one on its record's end), except
    // the r values of a repeat "r*c" or "r*": each run of digits right
    // before a '*' adds its r.  A count larger than any repeat a read
    // accepts stands for one more than that.  Every read begins on a record
    // of its own, so a record gives its values to one read at most: no more
    // than the longest read takes.
    constexpr std::int64_t kRepeatLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t bound = 0;
    std::int64_t record = 0;                   // records ended so far
    std::int64_t bytes = 0, repeats = 0;       // of the record being scanned
    std::int64_t digits = 0;                   // the digit run just before, when in_digits
    bool in_digits = false;
    const auto end_record = [&] {
        if (record >= text_records) bound += std::min(bytes + 1 + repeats, longest_read);
        ++record;
        bytes = repeats = digits = 0;
        in_digits = false;
    };
    std::vector<char> block(std::size_t{1} << 16);
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        const std::streamsize got = in.gcount();
        for (std::streamsize k = 0; k < got; ++k) {
            const char c = block[static_cast<std::size_t>(k)];
            if (c == '\n') {
                end_record();
                continue;
            }
            ++bytes;
            if (c >= '0' && c <= '9') {
                digits = in_digits ? std::min(digits * 10 + (c - '0'), kRepeatLimit) : c - '0';
                in_digits = true;
                continue;
            }
            if (c == '*' && in_digits) repeats += digits;
            in_digits = false;
        }
    }
    if (in.bad()) return -1;
    if (bytes > 0) end_record();  // a last record without its line end
    return bound;
}

}  // namespace platform
