/*
 * Turns JSON text into Variants and Variants back into JSON text. Reading goes through one loop
 * that asks the scanner for a token, builds the value directly in the container it belongs to,
 * then asks for the separator or bracket that follows. The scanner leaves a token's number or
 * string in shared members, so each must be used before a later token of its kind overwrites it.
 * Writing walks the Variant recursively and appends to one output string. The public functions at
 * the end wrap both directions: parse hands the error text to its caller, while parse_object and
 * read_file log the problem and return an empty dictionary.
 */
#include "engine/core/json.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/plain_file.h"

namespace eng {
namespace {

// The reader. Strict RFC 8259 text, read in one pass straight into Variants, with no tokens kept
// beyond the one being read: loading a save is mostly reading its text. Where it refuses text it
// says so in the words and at the offsets earlier builds logged, so that a line in a player's log
// means the same whichever build wrote it: a position counts the characters read up to and
// including the offending one (the end of the text counting as one more), and a number's end is
// known only by reading the character after it, which is then given back.
class Reader {
public:
    // Keeps a pointer and a length, no copy, so the text must outlive the Reader. A Reader serves
    // one read: nothing moves its cursor back to the start.
    explicit Reader(std::string_view text) : _text(text.data()), _size(text.size()) {}

    // Expects an optional byte-order mark, one value and then the end of the text. On failure
    // `result` may already hold the part built so far, so the caller has to discard it.
    bool read(Variant& result, std::string& error) {
        // Set before anything else, because the check of the byte-order mark can already report
        // through it.
        _error = &error;
        if (!skip_byte_order_mark()) {
            return false;
        }
        Token token = scan();
        if (!read_value(token, result)) {
            return false;
        }
        // Trailing whitespace is skipped by scan, but a second value is refused: `1 2` fails here
        // with a number literal where the end of input was expected.
        token = scan();
        if (token != Token::END) {
            return syntax_error(token, Token::END, "value");
        }
        return true;
    }

private:
    // INTEGER and REAL are separate because their values lie in different members, though messages
    // name them alike. Whoever returns BROKEN has already set _position and _broken_message, which
    // syntax_error then reads.
    enum class Token : uint8_t {
        TRUE,
        FALSE,
        NUL,
        STRING,
        INTEGER,
        REAL,
        BEGIN_ARRAY,
        BEGIN_OBJECT,
        END_ARRAY,
        END_OBJECT,
        NAME_SEPARATOR,
        VALUE_SEPARATOR,
        BROKEN,
        END,
        // Only named in messages.
        NONE,
        ANY_VALUE,
    };

    // Gives the wording used in error messages; the value of a string or number is not part of it.
    static const char* token_name(Token token) {
        switch (token) {
            case Token::TRUE:
                return "true literal";
            case Token::FALSE:
                return "false literal";
            case Token::NUL:
                return "null literal";
            case Token::STRING:
                return "string literal";
            case Token::INTEGER:
            case Token::REAL:
                return "number literal";
            case Token::BEGIN_ARRAY:
                return "'['";
            case Token::BEGIN_OBJECT:
                return "'{'";
            case Token::END_ARRAY:
                return "']'";
            case Token::END_OBJECT:
                return "'}'";
            case Token::NAME_SEPARATOR:
                return "':'";
            case Token::VALUE_SEPARATOR:
                return "','";
            case Token::BROKEN:
                return "<parse error>";
            case Token::END:
                return "end of input";
            case Token::NONE:
                return "<uninitialized>";
            case Token::ANY_VALUE:
                return "'[', '{', or a literal";
        }
        return "unknown token";
    }

    // The container being filled: exactly one of the two is set.
    struct Open {
        // Both pointers are taken from a value that was just placed in its parent. The parent gets
        // no further entry until this container has closed, so growth of the parent cannot move a
        // child that is still being filled.
        Array* array;
        Dictionary* object;
    };

    // One value and everything in it. Iterative, so that the depth limit alone bounds the stack.
    bool read_value(Token token, Variant& result) {
        bool closed = false;  // a container just closed: its parent's separator comes next
        // Each turn places one value and then reads what follows it. For `[[1],2]` both arrays
        // open, 1 is placed, and `]` closes the inner array and sets `closed`; the next turn skips
        // the switch, reads the comma and fetches 2, which the turn after that places.
        while (true) {
            if (!closed) {
                switch (token) {
                    case Token::BEGIN_OBJECT: {
                        // Checked before the container is placed, so a refused one is never
                        // created.
                        if (!room_to_open()) {
                            return false;
                        }
                        // Placed before it is pushed: place() writes into the top of _open, which
                        // must still be the parent here.
                        Dictionary* object = place(result, Dictionary()).dict_ref();
                        // The hint has to be asked for before the push, since size_hint takes
                        // _open.size() as the depth the new container is about to have.
                        object->reserve(size_hint(_object_sizes));
                        _open.push_back({nullptr, object});
                        token = scan();
                        // An empty object counts as a finished value. The break leads to the code
                        // after the switch, which reads the parent's separator just as it does
                        // after a number or a string.
                        if (token == Token::END_OBJECT) {
                            close();
                            break;
                        }
                        if (!read_key(token)) {
                            return false;
                        }
                        token = scan();
                        continue;
                    }
                    case Token::BEGIN_ARRAY: {
                        if (!room_to_open()) {
                            return false;
                        }
                        Array* array = place(result, Array()).array_ref();
                        array->reserve(size_hint(_array_sizes));
                        _open.push_back({array, nullptr});
                        token = scan();
                        if (token == Token::END_ARRAY) {
                            close();
                            break;
                        }
                        // The token already read is the first element, so it goes straight back
                        // into the switch. A comma there, as in `[,1]`, ends in the default case.
                        continue;
                    }
                    case Token::REAL:
                        // Tested here and not in the scanner, so a number in a place where none
                        // may stand is reported as a syntax error whatever its size. `1e999` as a
                        // value is refused at this point.
                        if (!std::isfinite(_real)) {
                            *_error = "byte " + std::to_string(_position) + ": number overflow parsing '" +
                                      token_text() + "'";
                            return false;
                        }
                        place(result, _real);
                        break;
                    case Token::INTEGER:
                        place(result, _integer);
                        break;
                    case Token::STRING:
                        // A decoded string lies in _string and is moved out, which leaves _string
                        // unspecified; the next string with an escape clears it before use. A
                        // string without escapes is passed as a view of the input.
                        if (_string_escaped) {
                            place(result, std::move(_string));
                        } else {
                            place(result, _string_view);
                        }
                        break;
                    case Token::TRUE:
                        place(result, true);
                        break;
                    case Token::FALSE:
                        place(result, false);
                        break;
                    case Token::NUL:
                        // With no argument place() default-constructs the Variant, which is how a
                        // JSON null is represented.
                        place(result);
                        break;
                    case Token::BROKEN:
                        return syntax_error(token, Token::NONE, "value");
                    // Closing brackets, separators and the end of the text arrive here when a
                    // value is due. This is also what refuses a trailing comma: in `[1,]` the
                    // token after the comma is `]`.
                    default:
                        return syntax_error(token, Token::ANY_VALUE, "value");
                }
            }
            closed = false;
            // No container is open, so the value just finished is the outermost one. Whatever
            // follows it is left for read() to judge.
            if (_open.empty()) {
                return true;
            }
            token = scan();
            if (_open.back().array != nullptr) {
                if (token == Token::VALUE_SEPARATOR) {
                    token = scan();
                    continue;
                }
                if (token == Token::END_ARRAY) {
                    close();
                    closed = true;
                    continue;
                }
                // The message names the closing bracket although a comma would be accepted too:
                // `[1 2]` gives "unexpected number literal; expected ']'".
                return syntax_error(token, Token::END_ARRAY, "array");
            }
            if (token == Token::VALUE_SEPARATOR) {
                // After a comma a key is mandatory, so `{"a":1,}` is refused by read_key, which
                // finds `}` where it needs a string.
                if (!read_key(scan())) {
                    return false;
                }
                token = scan();
                continue;
            }
            if (token == Token::END_OBJECT) {
                close();
                closed = true;
                continue;
            }
            return syntax_error(token, Token::END_OBJECT, "object");
        }
    }

    // `token` should be the key; the name separator is read after it.
    bool read_key(Token token) {
        if (token != Token::STRING) {
            return syntax_error(token, Token::STRING, "object key");
        }
        // The value after the key may be an escaped string, and decoding that clears _string.
        // Swapping the key into _key first keeps it intact until place() uses it, and lets both
        // buffers be reused. An unescaped key needs no such care, since its view points into the
        // input.
        if (_string_escaped) {
            _key.swap(_string);
            _key_view = _key;
        } else {
            _key_view = _string_view;
        }
        const Token separator = scan();
        if (separator != Token::NAME_SEPARATOR) {
            return syntax_error(separator, Token::NAME_SEPARATOR, "object separator");
        }
        return true;
    }

    // Makes the value from `value` where it stays: in the open container, or as the result.
    template <class... Args>
    Variant& place(Variant& result, Args&&... value) {
        // An empty _open means the outermost value, which goes into `result`. Once that is a
        // container it has been pushed, and everything after it lands inside.
        if (_open.empty()) {
            result = Variant(std::forward<Args>(value)...);
            return result;
        }
        const Open& top = _open.back();
        if (top.array != nullptr) {
            return top.array->items().emplace_back(std::forward<Args>(value)...);
        }
        // Uses the key that read_key stored last. Containers are therefore placed when they open
        // and not when they close: by then the keys inside them would have replaced _key_view.
        return top.object->emplace(_key_view, std::forward<Args>(value)...);
    }
    // Containers at one depth are mostly siblings of one shape (the items of a list, the entries
    // of a map), so the size of the last one of its kind closed there is what the next one
    // reserves: growing one entry at a time would move every entry several times over. Kept per
    // kind and capped, so that what is reserved and left unused never outgrows what the file itself
    // made (a sibling as large), whatever the file holds.
    void close() {
        const Open& top = _open.back();
        std::vector<size_t>& sizes = top.array != nullptr ? _array_sizes : _object_sizes;
        // Taken before the pop, so the outermost container has depth 0, the same number size_hint
        // saw when it opened.
        const size_t depth = _open.size() - 1;
        if (sizes.size() <= depth) {
            sizes.resize(depth + 1, 0);
        }
        // In a list of objects with 12 entries each, the first object reserves nothing; closing it
        // stores 12 at depth 1, and the next one reserves 12 before its first entry is read.
        sizes[depth] = top.array != nullptr ? top.array->size() : top.object->size();
        _open.pop_back();
    }
    size_t size_hint(const std::vector<size_t>& sizes) const {
        const size_t depth = _open.size();
        // A depth where no container of this kind has closed yet gives 0. After a sibling with
        // 10000 entries the next one reserves 256 and grows from there.
        return depth < sizes.size() ? std::min(sizes[depth], MAX_SIZE_HINT) : 0;
    }
    static constexpr size_t MAX_SIZE_HINT = 256;
    bool room_to_open() {
        // MAX_DEPTH containers may be open at once; the next one is refused, even an empty one.
        if (_open.size() >= static_cast<size_t>(Json::MAX_DEPTH)) {
            // Deeper values would be destroyed and compared by recursion; refuse them here.
            *_error = "nesting deeper than " + std::to_string(Json::MAX_DEPTH) + " levels";
            return false;
        }
        return true;
    }

    // --- tokens ---

    static bool is_digit(char c) { return c >= '0' && c <= '9'; }

    // A byte-order mark is skipped; a first byte that starts one must finish it.
    bool skip_byte_order_mark() {
        // Empty text passes here and fails later, when read_value gets the end of input in place
        // of a value.
        if (_size == 0 || static_cast<unsigned char>(_text[0]) != 0xef) {
            return true;
        }
        static constexpr unsigned char REST[] = {0xbb, 0xbf};
        for (size_t i = 1; i <= 2; ++i) {
            if (i >= _size || static_cast<unsigned char>(_text[i]) != REST[i - 1]) {
                // For the bytes EF BB 41 the mismatch is at index 2, so byte 3 is reported. For a
                // lone EF it is at index 1, the end of the text, and byte 2 is reported.
                _position = read_up_to(i);
                return lexer_error("invalid BOM; must be 0xEF 0xBB 0xBF if given");
            }
        }
        _next = 3;
        return true;
    }

    // The position once the character at `index` (or the end, past the last one) has been read.
    size_t read_up_to(size_t index) const { return index + 1; }

    // Skips whitespace, looks at the first byte of the token and hands literals, strings and
    // numbers to their own scanners. Afterwards _next is where the following scan resumes and
    // _position is what a message about this token would report.
    [[gnu::always_inline]] Token scan() {
        const char* p = _text + _next;
        const char* const end = _text + _size;
        while (p != end && SPACE[static_cast<unsigned char>(*p)]) {
            ++p;
        }
        const auto i = static_cast<size_t>(p - _text);
        if (p == end) {
            // Leaves the cursor at the end, so another scan gives END again. For the two bytes
            // `[1` the missing bracket is reported at byte 3.
            _next = _size;
            _position = _size + 1;
            return Token::END;
        }
        const char c = _text[i];
        // Complete for the one-character tokens; the scanners for literals, strings and numbers
        // set both members again.
        _next = i + 1;
        _position = i + 1;
        switch (c) {
            case '[':
                return Token::BEGIN_ARRAY;
            case ']':
                return Token::END_ARRAY;
            case '{':
                return Token::BEGIN_OBJECT;
            case '}':
                return Token::END_OBJECT;
            case ':':
                return Token::NAME_SEPARATOR;
            case ',':
                return Token::VALUE_SEPARATOR;
            case 't':
                return scan_literal(i, "true", Token::TRUE);
            case 'f':
                return scan_literal(i, "false", Token::FALSE);
            case 'n':
                return scan_literal(i, "null", Token::NUL);
            case '"':
                return scan_string(i);
            case '-':
            case '0':
            case '1':
            case '2':
            case '3':
            case '4':
            case '5':
            case '6':
            case '7':
            case '8':
            case '9':
                return scan_number(i);
            case '\0':
                // This holds where a token would start. Inside a string a NUL byte is refused as
                // an unescaped control character, and inside a literal as a mismatch.
                return Token::END;  // a NUL ends the text, as it always has
            default:
                return broken("invalid literal");
        }
    }

    // Keeps the pointer and not a copy, so `message` must stay valid until the error is built; the
    // callers pass string literals. _position has to be set by the caller.
    Token broken(const char* message) {
        _broken_message = message;
        return Token::BROKEN;
    }

    // Compares from the second character on, since scan has matched the first. What follows the
    // literal is not looked at: `truex` gives TRUE, and the `x` is refused by the next scan.
    [[gnu::noinline]] Token scan_literal(size_t start, std::string_view literal, Token token) {
        for (size_t k = 1; k < literal.size(); ++k) {
            const size_t i = start + k;
            if (i >= _size || _text[i] != literal[k]) {
                _position = read_up_to(i);
                // The end of the text can be the failing index; the limit keeps _next from passing
                // _size.
                _next = std::min(i + 1, _size);
                return broken("invalid literal");
            }
        }
        _next = start + literal.size();
        _position = _next;
        return token;
    }

    // Checks the JSON number grammar first and converts afterwards, so the conversion sees only
    // well-formed text. The result is in _integer or _real, as the returned token says.
    [[gnu::noinline]] Token scan_number(size_t start) {
        _token_start = start;
        size_t i = start;
        bool negative = false;
        bool integral = true;
        // Past the end this yields a byte that is no digit, sign, dot or exponent letter, so the
        // tests and loops below stop there without bounds checks of their own.
        const auto at = [&](size_t k) { return k < _size ? _text[k] : '\x7f'; };
        const auto fail = [&](size_t k, const char* message) {
            _position = read_up_to(k);
            _next = std::min(k + 1, _size);
            return broken(message);
        };
        if (_text[i] == '-') {
            negative = true;
            ++i;
            if (!is_digit(at(i))) {
                return fail(i, "invalid number; expected digit after '-'");
            }
        }
        // A leading zero stands alone. `012` is read as 0, and the 12 that follows becomes a
        // second number token, which the parser refuses.
        if (_text[i] == '0') {
            ++i;
        } else {
            while (is_digit(at(i))) {
                ++i;
            }
        }
        const size_t digits_end = i;
        if (at(i) == '.') {
            integral = false;
            ++i;
            if (!is_digit(at(i))) {
                return fail(i, "invalid number; expected digit after '.'");
            }
            while (is_digit(at(i))) {
                ++i;
            }
        }
        // An exponent makes the number a real even when its value is whole: `1e5` is stored as
        // 100000.0 and not as an integer.
        if (at(i) == 'e' || at(i) == 'E') {
            integral = false;
            ++i;
            if (at(i) == '+' || at(i) == '-') {
                ++i;
                if (!is_digit(at(i))) {
                    return fail(i, "invalid number; expected digit after exponent sign");
                }
            } else if (!is_digit(at(i))) {
                return fail(i, "invalid number; expected '+', '-', or digit after exponent");
            }
            while (is_digit(at(i))) {
                ++i;
            }
        }
        _next = i;
        _position = i;  // the character after the number was read and given back
        // Digits are gathered without their sign and the sign is applied at the end. `-0`
        // therefore becomes the integer 0, while `-0.0` is a real and keeps its sign.
        if (integral) {
            // Integers within int64 stay integers; beyond it they become reals, as before.
            uint64_t value = 0;
            bool overflow = false;
            for (size_t k = start + (negative ? 1 : 0); k < digits_end; ++k) {
                const uint64_t digit = static_cast<uint64_t>(_text[k] - '0');
                // Asks whether value * 10 + digit would pass the largest uint64, without computing
                // it. With value 1844674407370955161 the digit 5 still fits, as the bound is that
                // same number; for the digit 6 the bound drops to 1844674407370955160 and the
                // number counts as overflowing.
                if (value > (std::numeric_limits<uint64_t>::max() - digit) / 10) {
                    overflow = true;
                    break;
                }
                value = value * 10 + digit;
            }
            if (!overflow) {
                constexpr uint64_t MAX = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
                if (!negative) {
                    if (value <= MAX) {
                        _integer = static_cast<int64_t>(value);
                        return Token::INTEGER;
                    }
                    // From 9223372036854775808 up to the largest uint64 the value is known exactly
                    // and is converted directly, rounding to a double. Longer numbers have set
                    // `overflow` and go through to_real.
                    _real = static_cast<double>(value);
                    return Token::REAL;
                }
                // The smallest int64 has a magnitude one above the largest. Casting that magnitude
                // to int64 and negating it would overflow, so -9223372036854775808 is returned as
                // the limit itself; one further down falls through to to_real.
                if (value <= MAX + 1) {
                    _integer =
                        value == MAX + 1 ? std::numeric_limits<int64_t>::min() : -static_cast<int64_t>(value);
                    return Token::INTEGER;
                }
            }
        }
        _real = to_real(_text + start, _text + i);
        return Token::REAL;
    }

    // Correctly rounded, as strtod is; beyond the range of a double, what strtod gives (an
    // infinity, which is then refused, or a zero).
    static double to_real(const char* first, const char* last) {
        double value = 0.0;
        // from_chars works on the range in place and needs no terminator. When the number is out
        // of range it leaves `value` alone, hence the fallback on a terminated copy: `1e999`
        // becomes an infinity and `1e-999` a zero.
        const auto [end, status] = std::from_chars(first, last, value);
        if (status == std::errc() && end == last) {
            return value;
        }
        const std::string text(first, last);
        return std::strtod(text.c_str(), nullptr);
    }

    // The first byte from `i` on that is not plain string text: a quote, a backslash, a control
    // character or a byte of a multi-byte character (or the end). Eight bytes at a time.
    size_t skip_plain(size_t i) const {
        // The word loop relies on the first byte in memory being the lowest one of the word. On
        // other machines the byte loop below does the whole job.
        if constexpr (std::endian::native == std::endian::little) {
            constexpr uint64_t ONES = 0x0101010101010101ull;
            constexpr uint64_t HIGH = 0x8080808080808080ull;
            // A full word must remain, so nothing past the text is read; the last seven bytes at
            // most are left to the byte loop. memcpy is used because `i` may have any alignment.
            while (i + 8 <= _size) {
                uint64_t word;
                std::memcpy(&word, _text + i, sizeof word);
                // The XOR turns each matching byte into zero. Subtracting one from a zero byte
                // sets its high bit, and masking with the complement drops bytes that had it set
                // already. Control characters are found likewise by subtracting 0x20, and or-ing
                // in the word itself flags bytes from 0x80 on.
                const uint64_t quote = word ^ (ONES * '"');
                const uint64_t backslash = word ^ (ONES * '\\');
                // A byte's flag is exact up to the first flagged byte, which is all that is used.
                const uint64_t stops = ((quote - ONES) & ~quote) | ((backslash - ONES) & ~backslash) |
                                       ((word - ONES * 0x20) & ~word) | word;
                if ((stops & HIGH) != 0) {
                    // The lowest flag marks the first stopping byte. For `abc"defg` the quote is
                    // byte 3, its flag is bit 31, and 31 / 8 gives 3.
                    return i + static_cast<size_t>(std::countr_zero(stops & HIGH)) / 8;
                }
                i += 8;
            }
        }
        const auto* text = reinterpret_cast<const unsigned char*>(_text);
        while (i < _size && PLAIN[text[i]]) {
            ++i;
        }
        return i;
    }

    // Handles strings made of plain bytes alone; anything else goes to scan_string_rest, starting
    // at the byte that stopped the search. For `""` that byte is the closing quote at start + 1
    // and the view is empty.
    Token scan_string(size_t start) {
        _token_start = start;
        const size_t i = skip_plain(start + 1);
        // The common case: plain text, used where it lies.
        if (i < _size && _text[i] == '"') {
            _string_escaped = false;
            // The view points into the input, between the quotes, and stays valid as long as the
            // input does.
            _string_view = std::string_view(_text + start + 1, i - start - 1);
            _next = i + 1;
            _position = _next;
            return Token::STRING;
        }
        return scan_string_rest(start, i);
    }

    // The rest of a string from the first byte at `i` that is not plain text. Without escapes it
    // is still used where it lies; from the first escape on it is decoded into _string.
    [[gnu::noinline]] Token scan_string_rest(size_t start, size_t i) {
        bool decoding = false;
        size_t copied_to = start + 1;  // text before this is in _string already
        // For `"a\nb"` the search stops at the backslash, index 2. `a` is appended, read_escape
        // adds a newline and moves to index 4, and the search stops again at the quote, index 5,
        // where `b` is appended and the string is done.
        while (true) {
            i = skip_plain(i);
            if (i >= _size) {
                return string_error(i, "invalid string: missing closing quote");
            }
            const auto c = static_cast<unsigned char>(_text[i]);
            if (c == '"') {
                _string_escaped = decoding;
                if (decoding) {
                    _string.append(_text + copied_to, i - copied_to);
                } else {
                    _string_view = std::string_view(_text + start + 1, i - start - 1);
                }
                _next = i + 1;
                _position = _next;
                return Token::STRING;
            }
            if (c == '\\') {
                // Cleared at the first escape only, since _string may hold an earlier string;
                // later escapes add to what is already decoded.
                if (!decoding) {
                    _string.clear();
                    decoding = true;
                }
                // Copies the run of unescaped text before the backslash. It has to come before
                // read_escape, which appends the decoded character after it.
                _string.append(_text + copied_to, i - copied_to);
                if (!read_escape(i)) {
                    return Token::BROKEN;
                }
                copied_to = i;
                continue;
            }
            if (c < 0x20) {
                return string_error(i, CONTROL_MESSAGES[c]);
            }
            // Multi-byte characters are checked but not copied here: they stay part of the current
            // run and are taken over with it, or remain in the view.
            const size_t length = utf8_length_or_fail(i);
            if (length == 0) {
                return Token::BROKEN;
            }
            i += length;
        }
    }

    // Its result is always BROKEN. Helpers that return a bool, a length or a code ignore it and
    // signal the failure through their own result.
    Token string_error(size_t index, const char* message) {
        _position = read_up_to(index);
        _next = std::min(index + 1, _size);
        return broken(message);
    }

    // The escape at `i` (a backslash), decoded onto _string; `i` moves past it.
    bool read_escape(size_t& i) {
        const size_t at = i + 1;
        if (at >= _size) {
            string_error(at, "invalid string: forbidden character after backslash");
            return false;
        }
        char decoded;
        switch (_text[at]) {
            case '"':
                decoded = '"';
                break;
            case '\\':
                decoded = '\\';
                break;
            case '/':
                decoded = '/';
                break;
            case 'b':
                decoded = '\b';
                break;
            case 'f':
                decoded = '\f';
                break;
            case 'n':
                decoded = '\n';
                break;
            case 'r':
                decoded = '\r';
                break;
            case 't':
                decoded = '\t';
                break;
            case 'u':
                // read_code_point appends the character and moves `i` itself, because one or two
                // escapes may be consumed.
                return read_code_point(i);
            default:
                string_error(at, "invalid string: forbidden character after backslash");
                return false;
        }
        _string += decoded;
        i = at + 1;
        return true;
    }

    // Four hex digits after the `u` at text[u]; -1 (with the error set) when they are not.
    int hex_code(size_t u) {
        int code = 0;
        // Stops at the first character that is no hex digit and reports its position. For `00e9`
        // the code grows 0, 0, 0xe, 0xe9.
        for (size_t k = u + 1; k <= u + 4; ++k) {
            const char c = k < _size ? _text[k] : '\0';
            int digit;
            if (k < _size && c >= '0' && c <= '9') {
                digit = c - '0';
            } else if (k < _size && c >= 'A' && c <= 'F') {
                digit = c - 'A' + 10;
            } else if (k < _size && c >= 'a' && c <= 'f') {
                digit = c - 'a' + 10;
            } else {
                string_error(k, "invalid string: '\\u' must be followed by 4 hex digits");
                return -1;
            }
            code = (code << 4) | digit;
        }
        return code;
    }

    // `i` is at the backslash, `u` at the letter after it and `end` just past the four digits. `i`
    // moves only on success; on failure the error is set and nothing has been appended.
    bool read_code_point(size_t& i) {
        const size_t u = i + 1;
        const int first = hex_code(u);
        if (first < 0) {
            return false;
        }
        size_t end = u + 5;
        uint32_t code = static_cast<uint32_t>(first);
        if (first >= 0xd800 && first <= 0xdbff) {
            const char* pair_message =
                "invalid string: surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF";
            if (end >= _size || _text[end] != '\\') {
                string_error(end, pair_message);
                return false;
            }
            if (end + 1 >= _size || _text[end + 1] != 'u') {
                string_error(end + 1, pair_message);
                return false;
            }
            const int second = hex_code(end + 1);
            if (second < 0) {
                return false;
            }
            if (second < 0xdc00 || second > 0xdfff) {
                // By now all four digits of the second escape have been read, so the position is
                // that of its last digit.
                string_error(end + 5, pair_message);
                return false;
            }
            // Joins the halves in one step. The constant is (0xd800 << 10) + 0xdc00 - 0x10000,
            // which removes both surrogate bases and adds the start of the supplementary range.
            // For D83D and DE00: 0x360f400 + 0xde00 - 0x35fdc00 = 0x1f600.
            code = (static_cast<uint32_t>(first) << 10) + static_cast<uint32_t>(second) - 0x35fdc00u;
            end += 6;
        } else if (first >= 0xdc00 && first <= 0xdfff) {
            string_error(end - 1, "invalid string: surrogate U+DC00..U+DFFF must follow U+D800..U+DBFF");
            return false;
        }
        append_utf8(_string, code);
        i = end;
        return true;
    }

    // Expects a code point up to 0x10ffff that is no surrogate, which read_code_point ensures.
    // U+20AC takes the three-byte branch and becomes E2 82 AC. Code 0 is appended as a NUL byte,
    // so a decoded string may contain one.
    static void append_utf8(std::string& out, uint32_t code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code <= 0x7ff) {
            out += static_cast<char>(0xc0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3f));
        } else if (code <= 0xffff) {
            out += static_cast<char>(0xe0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (code & 0x3f));
        } else {
            out += static_cast<char>(0xf0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (code & 0x3f));
        }
    }

    // The length of the well-formed UTF-8 sequence at text[i] (a byte from 0x80 on), or 0 with
    // the error set at the first byte that cannot belong to one.
    size_t utf8_length_or_fail(size_t i) {
        const unsigned char lead = static_cast<unsigned char>(_text[i]);
        // The range each following byte must fall in, by lead byte (RFC 3629's table).
        unsigned char low = 0x80;
        // These limits are for the second byte alone; the lead byte narrows them where the full
        // range would admit an ill-formed character.
        unsigned char high = 0xbf;
        size_t length;
        // C0 and C1 are left out because they could only start an overlong form of an ASCII
        // character.
        if (lead >= 0xc2 && lead <= 0xdf) {
            length = 2;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            length = 3;
            if (lead == 0xe0) {
                // A smaller second byte after E0 would be an overlong form of a shorter sequence;
                // the limit after F0 serves the same end.
                low = 0xa0;
            } else if (lead == 0xed) {
                // A larger second byte after ED would encode a surrogate, which UTF-8 does not
                // allow.
                high = 0x9f;
            }
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            length = 4;
            if (lead == 0xf0) {
                low = 0x90;
            } else if (lead == 0xf4) {
                // A larger second byte after F4 would go past U+10FFFF.
                high = 0x8f;
            }
        } else {
            string_error(i, "invalid string: ill-formed UTF-8 byte");
            return 0;
        }
        for (size_t k = 1; k < length; ++k) {
            const size_t at = i + k;
            const unsigned char c = at < _size ? static_cast<unsigned char>(_text[at]) : 0;
            if (at >= _size || c < low || c > high) {
                string_error(at, "invalid string: ill-formed UTF-8 byte");
                return 0;
            }
            // From the third byte on the full continuation range applies again, whatever the lead
            // byte was.
            low = 0x80;
            high = 0xbf;
        }
        return length;
    }

    // --- messages ---

    // What was read of the current token: from the start of the last string or number on (the
    // record restarts only there, as it always has), control characters spelled out.
    std::string token_text() const {
        // _position can be one past the size when the end of the text was read, so it is cut back
        // before it is used as a bound.
        const size_t end = std::min(_position, _size);
        std::string out;
        // A broken literal does not restart the record. For `{"a": trx}` the last string began at
        // index 1, so the text shown is `"a": trx`.
        for (size_t k = std::min(_token_start, end); k < end; ++k) {
            const auto c = static_cast<unsigned char>(_text[k]);
            if (c <= 0x1f) {
                // Eight characters such as `<U+000A>` and the terminator.
                char code[9];
                std::snprintf(code, sizeof code, "<U+%.4X>", c);
                out += code;
            } else {
                out += static_cast<char>(c);
            }
        }
        return out;
    }

    // For a fault found before the first token is scanned; it gets the same wording and position
    // as a broken token would.
    bool lexer_error(const char* message) {
        _broken_message = message;
        return syntax_error(Token::BROKEN, Token::NONE, "value");
    }

    bool syntax_error(Token found, Token expected, const char* context) {
        std::string reason = std::string("syntax error while parsing ") + context + " - ";
        if (found == Token::BROKEN) {
            reason += _broken_message;
            reason += "; last read: '" + token_text() + "'";
        } else {
            reason += "unexpected ";
            reason += token_name(found);
        }
        if (expected != Token::NONE) {
            reason += "; expected ";
            reason += token_name(expected);
        }
        // Lines and columns as they have always been counted: a newline read after a number and
        // given back leaves the column at 0.
        const size_t read = std::min(_position, _size);
        // Lines are counted only now, from the start of the text, so scanning valid text does not
        // have to keep track of them.
        size_t line = 1;
        size_t line_start = 0;
        for (size_t k = 0; k < read; ++k) {
            if (_text[k] == '\n') {
                ++line;
                line_start = k + 1;
            }
        }
        // The number of characters read since the last newline, so the first character of a line
        // is column 1.
        size_t column = _position - line_start;
        if ((found == Token::INTEGER || found == Token::REAL) && _position < _size &&
            _text[_position] == '\n') {
            column = 0;
        }
        *_error = "line " + std::to_string(line) + ", column " + std::to_string(column) + " (byte " +
                  std::to_string(_position) + "): " + reason;
        return false;
    }

    // The tables are indexed with the byte as unsigned char; a plain char may be negative from
    // 0x80 on.
    static constexpr std::array<bool, 256> SPACE = [] {
        std::array<bool, 256> space{};
        space[' '] = space['\t'] = space['\n'] = space['\r'] = true;
        return space;
    }();
    // Must accept the same bytes as the word test in skip_plain, or the result would depend on
    // where a string lies relative to the last full word. 0x7f counts as plain.
    static constexpr std::array<bool, 256> PLAIN = [] {
        std::array<bool, 256> plain{};
        for (int c = 0x20; c < 0x80; ++c) {
            plain[static_cast<size_t>(c)] = c != '"' && c != '\\';
        }
        return plain;
    }();
    // Indexed by the control character itself, so the entries must stay in code order.
    static constexpr const char* CONTROL_MESSAGES[32] = {
        "invalid string: control character U+0000 (NUL) must be escaped to \\u0000",
        "invalid string: control character U+0001 (SOH) must be escaped to \\u0001",
        "invalid string: control character U+0002 (STX) must be escaped to \\u0002",
        "invalid string: control character U+0003 (ETX) must be escaped to \\u0003",
        "invalid string: control character U+0004 (EOT) must be escaped to \\u0004",
        "invalid string: control character U+0005 (ENQ) must be escaped to \\u0005",
        "invalid string: control character U+0006 (ACK) must be escaped to \\u0006",
        "invalid string: control character U+0007 (BEL) must be escaped to \\u0007",
        "invalid string: control character U+0008 (BS) must be escaped to \\u0008 or \\b",
        "invalid string: control character U+0009 (HT) must be escaped to \\u0009 or \\t",
        "invalid string: control character U+000A (LF) must be escaped to \\u000A or \\n",
        "invalid string: control character U+000B (VT) must be escaped to \\u000B",
        "invalid string: control character U+000C (FF) must be escaped to \\u000C or \\f",
        "invalid string: control character U+000D (CR) must be escaped to \\u000D or \\r",
        "invalid string: control character U+000E (SO) must be escaped to \\u000E",
        "invalid string: control character U+000F (SI) must be escaped to \\u000F",
        "invalid string: control character U+0010 (DLE) must be escaped to \\u0010",
        "invalid string: control character U+0011 (DC1) must be escaped to \\u0011",
        "invalid string: control character U+0012 (DC2) must be escaped to \\u0012",
        "invalid string: control character U+0013 (DC3) must be escaped to \\u0013",
        "invalid string: control character U+0014 (DC4) must be escaped to \\u0014",
        "invalid string: control character U+0015 (NAK) must be escaped to \\u0015",
        "invalid string: control character U+0016 (SYN) must be escaped to \\u0016",
        "invalid string: control character U+0017 (ETB) must be escaped to \\u0017",
        "invalid string: control character U+0018 (CAN) must be escaped to \\u0018",
        "invalid string: control character U+0019 (EM) must be escaped to \\u0019",
        "invalid string: control character U+001A (SUB) must be escaped to \\u001A",
        "invalid string: control character U+001B (ESC) must be escaped to \\u001B",
        "invalid string: control character U+001C (FS) must be escaped to \\u001C",
        "invalid string: control character U+001D (GS) must be escaped to \\u001D",
        "invalid string: control character U+001E (RS) must be escaped to \\u001E",
        "invalid string: control character U+001F (US) must be escaped to \\u001F",
    };

    const char* _text;
    size_t _size;
    std::string* _error = nullptr;
    // Where the next token starts being looked for, and the count of characters read
    // (for messages).
    size_t _next = 0;
    size_t _position = 0;
    // Where the last string or number began (for messages).
    size_t _token_start = 0;
    const char* _broken_message = "";

    // The last token's value.
    int64_t _integer = 0;
    double _real = 0.0;
    // Tells which member holds the last string: _string when set, otherwise _string_view.
    bool _string_escaped = false;
    std::string_view _string_view;
    std::string _string;

    // The key of the entry about to be placed: in the text itself, or in _key once unescaped.
    std::string_view _key_view;
    std::string _key;

    // The path from the outermost container to the one being filled; its size is the current
    // depth.
    std::vector<Open> _open;
    std::vector<size_t> _object_sizes;
    std::vector<size_t> _array_sizes;
};

// Length of the valid UTF-8 sequence at text[i], or 0 when it is not one.
size_t utf8_sequence_length(std::string_view text, size_t i) {
    // The writer's own check: it decodes the code point and tests its range, as no error position
    // is needed here. `i` must be inside the text.
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length;
    uint32_t min_code;
    uint32_t code;
    if (lead < 0x80) {
        return 1;
    } else if ((lead & 0xe0) == 0xc0) {
        length = 2;
        min_code = 0x80;
        code = lead & 0x1f;
    } else if ((lead & 0xf0) == 0xe0) {
        length = 3;
        min_code = 0x800;
        code = lead & 0x0f;
    } else if ((lead & 0xf8) == 0xf0) {
        length = 4;
        min_code = 0x10000;
        code = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid; the test also keeps the loop below in
    // bounds.
    if (i + length > text.size()) {
        return 0;
    }
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xc0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (byte(i + k) & 0x3f);
    }
    // Comparing with the smallest code of each length catches overlong forms: C0 AF decodes to
    // 0x2f, which is below 0x80.
    if (code < min_code || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) {
        return 0;
    }
    return length;
}

// The output is valid UTF-8 whatever bytes come in. Quotes, backslashes and control characters are
// escaped; the slash and 0x7f are written as they are.
void write_string(std::string& out, std::string_view text) {
    static constexpr char HEX[] = "0123456789abcdef";
    out += '"';
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const size_t length = utf8_sequence_length(text, i);
            if (length == 0) {
                out += "\xef\xbf\xbd";  // U+FFFD: the reader would reject the raw byte
                // One byte is skipped and not the whole supposed sequence, so the bytes after it
                // are judged on their own. E2 82 41 becomes two replacement characters and then
                // `A`.
                ++i;
            } else {
                out.append(text.data() + i, length);
                i += length;
            }
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += HEX[c >> 4];
                    out += HEX[c & 0xf];
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
    out += '"';
}

template <class Real>
void write_real(std::string& out, Real value) {
    if (!std::isfinite(value)) {
        out += "null";  // JSON has no NaN or infinity
        return;
    }
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    const std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
    out += text;
    // 3.0 comes out of to_chars as `3` and is completed to `3.0`; `1e+22` has an exponent, which
    // already makes the reader treat it as a real.
    if (text.find_first_of(".eE") == std::string_view::npos) {
        out += ".0";  // keeps an integral real a real when read back
    }
}

// Appends one value and everything in it to a string owned by the caller. It holds references, so
// the string and the style must both outlive it.
class Writer {
public:
    Writer(std::string& out, const JsonStyle& style) : _out(out), _style(style) {}

    // `depth` is the level of the value itself: its closing bracket is indented by it, its
    // children by one more. Vectors, colours and float arrays become plain arrays and object ids
    // plain integers, so reading the text back does not restore those types.
    void write(const Variant& value, int depth) {
        switch (value.type()) {
            case Variant::Type::NIL:
                _out += "null";
                break;
            case Variant::Type::BOOL:
                _out += value.as_bool() ? "true" : "false";
                break;
            case Variant::Type::INT:
                _out += std::to_string(value.as_int());
                break;
            case Variant::Type::FLOAT:
                write_real(_out, value.as_float());
                break;
            case Variant::Type::STRING:
                write_string(_out, value.str());
                break;
            case Variant::Type::VECTOR2: {
                const Vector2 v = value.as_vector2();
                const double parts[] = {v.x, v.y};
                write_reals(parts, 2, depth);
                break;
            }
            case Variant::Type::COLOR: {
                const Color c = value.as_color();
                // Kept as floats so that write_real chooses the digits for a float; widened to
                // double, 0.1 would show many more.
                const float parts[] = {c.r, c.g, c.b, c.a};
                write_reals(parts, 4, depth);
                break;
            }
            case Variant::Type::FLOAT32_ARRAY: {
                const Float32Array& values = value.as_float32_array();
                write_reals(values.data(), values.size(), depth);
                break;
            }
            case Variant::Type::ARRAY: {
                const Array& items = value.as_array();
                // Handled apart, since the general path would put a line break between the
                // brackets when indenting.
                if (items.empty()) {
                    _out += "[]";
                    break;
                }
                _out += '[';
                for (size_t i = 0; i < items.size(); ++i) {
                    separator(i, depth + 1);
                    write(items[i], depth + 1);
                }
                close(']', depth);
                break;
            }
            case Variant::Type::DICTIONARY:
                write_object(value.as_dictionary(), depth);
                break;
            case Variant::Type::OBJECT_ID:
                _out += std::to_string(value.as_object_id().to_int());
                break;
        }
    }

private:
    // Lays the numbers out just like an array of Variants, each on its own line when indenting.
    // Works for float and double, and does not touch `values` when the count is 0.
    template <class Real>
    void write_reals(const Real* values, size_t count, int depth) {
        if (count == 0) {
            _out += "[]";
            return;
        }
        _out += '[';
        for (size_t i = 0; i < count; ++i) {
            separator(i, depth + 1);
            write_real(_out, values[i]);
        }
        close(']', depth);
    }

    void write_object(const Dictionary& dict, int depth) {
        if (dict.empty()) {
            _out += "{}";
            return;
        }
        // The key is held as text because a key that is not a string has to be converted first.
        // `value` points into the dictionary, which must not change while it is being written.
        struct Item {
            std::string key;
            const Variant* value;
        };
        std::vector<Item> items;
        items.reserve(dict.size());
        for (const auto& [key, item] : dict) {
            items.push_back({key.is_string() ? key.str() : key.as_string(), &item});
        }
        if (_style.sort_keys) {
            // Orders by bytes, so "item10" comes before "item2". Being stable, it leaves keys with
            // equal text in the dictionary's order; without sort_keys that order is used
            // throughout.
            std::stable_sort(items.begin(), items.end(),
                             [](const Item& a, const Item& b) { return a.key < b.key; });
        }
        _out += '{';
        for (size_t i = 0; i < items.size(); ++i) {
            separator(i, depth + 1);
            write_string(_out, items[i].key);
            _out += _style.indent_tabs ? ": " : ":";
            write(*items[i].value, depth + 1);
        }
        close('}', depth);
    }

    // Comes before each element: a comma unless it is the first, then the line break. With tabs at
    // depth 0, `[1,2]` puts 1 and 2 on lines of their own behind one tab, and the closing bracket
    // on a line without any.
    void separator(size_t index, int depth) {
        if (index > 0) {
            _out += ',';
        }
        newline(depth);
    }
    void close(char bracket, int depth) {
        newline(depth);
        _out += bracket;
    }
    // Does nothing in the compact style, so callers need not ask which style is in use.
    void newline(int depth) {
        if (_style.indent_tabs) {
            _out += '\n';
            _out.append(static_cast<size_t>(depth), '\t');
        }
    }

    std::string& _out;
    const JsonStyle& _style;
};

}  // namespace

// The value built so far is dropped on failure, so callers get a complete value or nullopt.
// `error` may be null and is left alone on success.
std::optional<Variant> Json::parse(std::string_view text, std::string* error) {
    Variant result;
    std::string message;
    if (!Reader(text).read(result, message)) {
        if (error != nullptr) {
            *error = message.empty() ? std::string("unknown parse error") : std::move(message);
        }
        return std::nullopt;
    }
    return std::optional<Variant>(std::move(result));
}

// A failed parse and a value that is no object both give an empty dictionary, just as `{}` does. A
// caller that has to tell these apart should use parse. `source_name` serves the log lines only.
Dictionary Json::parse_object(std::string_view text, std::string_view source_name) {
    std::string error;
    std::optional<Variant> value = parse(text, &error);
    if (!value) {
        Log::error("Json", "failed to parse " + std::string(source_name) + ": " + error);
        return {};
    }
    // Null when the value holds something other than a dictionary, such as an array at the top of
    // the text.
    Dictionary* object = value->dict_ref();
    if (object == nullptr) {
        Log::error("Json", "expected an object at the top of " + std::string(source_name) + ", found " +
                               value->type_name());
        return {};
    }
    // The contents are moved out of the local value, which is about to be destroyed, so no copy is
    // made.
    return std::move(*object);
}

Dictionary Json::read_file(const std::string& path) {
    // Looked at before it is opened, so a FIFO or device among the content never stalls a load.
    const PlainFile::Read file = PlainFile::read(path, MAX_FILE_BYTES);
    if (!file.ok()) {
        // An unreadable file is logged as a warning, while bad content is logged as an error by
        // parse_object. A refusal brings its own reason; any other failure is reported as a
        // missing file.
        Log::warning("Json", "cannot read " + Log::printable(path) +
                                 (file.refused() ? ": " + file.reason : std::string(": no such file")));
        return {};
    }
    return parse_object(file.text, path);
}

// Starts at depth 0, so the outermost closing bracket is not indented. No newline is added after
// the last character.
std::string Json::stringify(const Variant& value, const JsonStyle& style) {
    std::string out;
    Writer(out, style).write(value, 0);
    return out;
}

}  // namespace eng
