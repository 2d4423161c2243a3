// Parsing of format strings such as "(2I5,2F10.2)" or "(' Pass ',F4.0)" into
// the flat step list that formatted writes and reads walk.
#include "platform/format_program.h"

#include <cctype>
#include <unordered_map>

#include "platform/format.h"

namespace platform::fmt {

namespace {

// number() fails as soon as a running value passes this bound, so every width, digit count and
// repeat count is at most 1000000, and the long accumulator stays small enough that its later cast
// to int is exact.
constexpr int kMaxNumber = 1000000;  // larger widths and counts are typing errors
// list() is entered at depth 0 for the outer parentheses and one deeper for each group, so up to
// 32 levels of nested groups are accepted; this also bounds the recursion.
constexpr int kMaxDepth = 32;
// Checked both per step and per group copy, because repeated groups multiply: "(1000(1000I1))"
// would expand to a million steps and is refused.
constexpr std::size_t kMaxSteps = 100000;  // after expanding repeated groups

// Used once per format string: the constructor normalises the text, then run() walks compact_ with
// the single cursor pos_, and any error leaves through fail() as a FormatError.
class Parser {
public:
    // For example "(' Pass ', f4.0)" becomes "(' Pass ',F4.0)". A doubled quote inside text closes
    // and at once reopens the quote state, so both characters are kept for quoted() to join.
    explicit Parser(std::string_view format) : original_(format) {
        // Blanks mean nothing in a format outside quoted text; letters are
        // case blind.  Both are settled once here.
        compact_.reserve(format.size());
        char quote = 0;
        for (char c : format) {
            if (quote != 0) {
                compact_ += c;
                if (c == quote) quote = 0;
            } else if (c == '\'' || c == '"') {
                quote = c;
                compact_ += c;
            } else if (c != ' ' && c != '\t') {
                compact_ += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
        }
    }

    // The format must be exactly one parenthesised list. has_data only looks from the reversion
    // point onward, because only that part is walked again when items are left over.
    Program run() {
        Program program;
        expect('(');
        list(program.steps, 0, &program.reversion);
        expect(')');
        if (pos_ != compact_.size()) fail("text after the closing parenthesis");
        for (std::size_t i = program.reversion; i < program.steps.size(); ++i) {
            if (program.steps[i].is_data()) program.has_data = true;
        }
        return program;
    }

private:
    [[noreturn]] void fail(const std::string& why) const {
        throw FormatError{"malformed format " + std::string(original_) + ": " + why};
    }

    // '\0' stands for the end of the text, which list() reports as a missing ')' and number() as a
    // missing number.
    char peek() const { return pos_ < compact_.size() ? compact_[pos_] : '\0'; }

    void expect(char c) {
        if (peek() != c) fail(std::string("expected '") + c + "'");
        ++pos_;
    }

    bool digit_next() const { return std::isdigit(static_cast<unsigned char>(peek())) != 0; }

    // Leading zeros are harmless: "007" reads as 7.
    int number() {
        if (!digit_next()) fail("expected a number");
        long value = 0;
        while (digit_next()) {
            value = value * 10 + (compact_[pos_++] - '0');
            if (value > kMaxNumber) fail("number too large");
        }
        return static_cast<int>(value);
    }

    void add(std::vector<Step>& out, Step step) {
        if (out.size() >= kMaxSteps) fail("format too long");
        out.push_back(std::move(step));
    }

    // One parenthesised list, without its parentheses.  At the top level the
    // start of the last group is noted as the reversion point.
    void list(std::vector<Step>& out, int depth, std::size_t* reversion) {
        if (depth > kMaxDepth) fail("groups nested too deeply");
        // A comma is needed only to separate items, so "(,I3)", "(I3,,I4)" and "(I3,)" fail, while
        // adjacent items such as "('A'I3)" parse without one.
        bool item_before = false;
        while (true) {
            char c = peek();
            if (c == ')') return;
            if (c == '\0') fail("missing ')'");
            if (c == ',') {
                if (!item_before) fail("misplaced comma");
                ++pos_;
                item_before = false;
                if (peek() == ')') fail("comma before ')'");
                continue;
            }
            item(out, depth, reversion);
            item_before = true;
        }
    }

    void item(std::vector<Step>& out, int depth, std::size_t* reversion) {
        // -1 marks an absent count so that an explicit zero can be told apart and refused.
        int repeat = -1;
        if (digit_next()) {
            repeat = number();
            if (repeat == 0) fail("zero repeat count");
        }
        char c = peek();
        if (c == '(') {
            ++pos_;
            std::vector<Step> group;
            list(group, depth + 1, nullptr);
            expect(')');
            // Each top-level group overwrites the mark, so the last one wins; nested lists get
            // nullptr. It is taken before the copies, so "(I2,3(F5.1))" gives Int, Fixed, Fixed,
            // Fixed with reversion 1.
            if (reversion != nullptr) *reversion = out.size();
            for (int r = 0; r < (repeat < 0 ? 1 : repeat); ++r) {
                // Checked before each copy, so a huge repeat count fails before the copies can
                // exhaust memory.
                if (out.size() + group.size() > kMaxSteps) fail("format too long");
                out.insert(out.end(), group.begin(), group.end());
            }
            return;
        }
        ++pos_;
        Step step;
        switch (c) {
            case '\'':
            case '"':
                if (repeat >= 0) fail("repeat count before quoted text");
                step.text = quoted(c);
                break;
            case '/':
                step.kind = StepKind::NewRecord;
                // For '/' the count is the number of records to start, as in "3/".
                step.count = repeat < 0 ? 1 : repeat;
                break;
            case ':':
                if (repeat >= 0) fail("repeat count before ':'");
                step.kind = StepKind::Colon;
                break;
            case '\\':
            case '$':
                if (repeat >= 0) fail("repeat count before a line-end control");
                step.kind = StepKind::OpenEnd;
                break;
            case 'X':
                step.kind = StepKind::Skip;
                // For X the count is the width skipped, not a repetition.
                step.count = repeat < 0 ? 1 : repeat;
                break;
            case 'I':
                step.kind = StepKind::Int;
                // A width is required, but 0 is accepted for I0; the m check is skipped then,
                // since I0 has no width to exceed.
                step.w = number();
                if (peek() == '.') {
                    ++pos_;
                    step.m = number();
                    if (step.w > 0 && step.m > step.w) fail("I minimum digits exceed the width");
                }
                break;
            case 'F':
                step.kind = StepKind::Fixed;
                real_width(step);
                break;
            case 'E':
                step.kind = StepKind::Exp;
                if (peek() == 'S') {
                    ++pos_;
                    step.kind = StepKind::Sci;
                }
                real_width(step);
                // Only E insists on a digit after the point; ES accepts d of 0.
                if (step.kind == StepKind::Exp && step.d == 0) fail("E needs at least one digit");
                if (peek() == 'E') {
                    ++pos_;
                    step.e = number();
                    if (step.e == 0) fail("zero exponent width");
                }
                break;
            case 'A':
                step.kind = StepKind::Chars;
                // -1 records that no width was given, as the Step comment describes.
                step.w = -1;
                if (digit_next()) {
                    step.w = number();
                    if (step.w == 0) fail("zero width for A");
                }
                break;
            default:
                --pos_;
                fail(std::string("unknown edit descriptor '") + c + "'");
        }
        if (step.is_data()) {
            // A data descriptor stays one step and carries its repeat count, so 2I5 is one step
            // with count 2, not two steps.
            step.count = repeat < 0 ? 1 : repeat;
        }
        add(out, std::move(step));
    }

    // F, E and ES all require the w.d form with a nonzero width; a missing '.' fails in expect().
    void real_width(Step& step) {
        step.w = number();
        if (step.w == 0) fail("zero width");
        expect('.');
        step.d = number();
    }

    // Text keeps the case and blanks the constructor preserved; a doubled quote stands for one, so
    // 'it''s' yields it's.
    std::string quoted(char quote) {
        std::string text;
        while (true) {
            if (pos_ >= compact_.size()) fail("unterminated quoted text");
            char c = compact_[pos_++];
            if (c == quote) {
                if (peek() == quote) {
                    text += quote;
                    ++pos_;
                    continue;
                }
                return text;
            }
            text += c;
        }
    }

    // A view only: it is read only by fail(), while the parser is still running.
    std::string_view original_;
    std::string compact_;
    std::size_t pos_ = 0;
};

// Lets the cache be searched with a string_view, together with std::equal_to<>, without building a
// std::string for each lookup.
struct TransparentHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

}  // namespace

Program parse_format(std::string_view format) { return Parser(format).run(); }

std::shared_ptr<const Program> program_for(std::string_view format) {
    // Programs format the same few strings millions of times; each is parsed
    // once per thread.  The cache is bounded in case formats are ever built at
    // run time.
    thread_local std::unordered_map<std::string, std::shared_ptr<const Program>, TransparentHash,
                                    std::equal_to<>>
        cache;
    auto found = cache.find(format);
    if (found != cache.end()) return found->second;
    // parse_format throws before anything is inserted, so a malformed format is never cached and
    // is parsed again on each call.
    auto program = std::make_shared<const Program>(parse_format(format));
    // Past 4096 entries the whole cache is emptied, not trimmed, and then refills one format at a
    // time.
    if (cache.size() > 4096) cache.clear();
    cache.emplace(std::string(format), program);
    return program;
}

}  // namespace platform::fmt
