/*
 * Checks values from a parsed save and hands back something usable in each case: the value, the
 * nearest one in range, a fallback or an empty container. A typed read goes through `find`; an
 * absent key ends in `missing`, a bad value in `fault`, which passes it to `damage` or `note`
 * according to `Need`. The reads share one cursor and one scope text, so the order of reads
 * affects speed and the open `Scope` objects decide the names in the lines. Nothing throws or
 * stops at the first bad field: the caller reads on, asks `damaged()`, and `finish` logs the held
 * lines.
 */
#include "game/run/save_field_reader.h"

#include <algorithm>
#include <cmath>

#include "engine/core/json.h"
#include "engine/core/log.h"

namespace game {

namespace {

// Static, because `object` returns a reference and needs something that outlives the call when
// there is no dictionary to give.
const eng::Dictionary& empty_object() {
    static const eng::Dictionary empty;
    return empty;
}

const eng::Array& empty_list() {
    static const eng::Array empty;
    return empty;
}

// The wording has to fit both halves of `wrong_type`: a string where a list was wanted reads "a
// text, not a list". INT and FLOAT share one name, so callers handle a bad float themselves.
const char* type_text(const eng::Variant& value) {
    switch (value.type()) {
        case eng::Variant::Type::NIL:
            return "null";
        case eng::Variant::Type::BOOL:
            return "a boolean";
        case eng::Variant::Type::INT:
        case eng::Variant::Type::FLOAT:
            return "a number";
        case eng::Variant::Type::STRING:
            return "a text";
        case eng::Variant::Type::ARRAY:
            return "a list";
        case eng::Variant::Type::DICTIONARY:
            return "an object";
        default:
            return "another type";
    }
}

std::string too_long() {
    return "longer than " + std::to_string(SaveFieldReader::MAX_TEXT) + " bytes";
}

std::string wrong_type(const eng::Variant& value, std::string_view wanted) {
    return std::string(type_text(value)) + ", not " + std::string(wanted);
}

}  // namespace

SaveFieldReader::SaveFieldReader(std::string reporter) : _reporter(std::move(reporter)) {}

// After an explicit `finish` this second call logs nothing, since the lines and the count were
// reset.
SaveFieldReader::~SaveFieldReader() {
    finish();
}

namespace {

bool plainly_printable(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, bytes from 0x80 up are negative and would fail the first test; as
        // unsigned they pass, so UTF-8 names take the quick path.
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x20 && byte != 0x7F;
    });
}

// The scope grows in place: every item and modifier of a save opens one, and most of them are
// never named in a line.
void append_part(std::string& scope, std::string_view part) {
    // An empty part adds no dot, and the outermost part gets none in front.
    if (!scope.empty() && !part.empty()) {
        scope += '.';
    }
    if (plainly_printable(part)) {
        scope.append(part);
    } else {
        scope += eng::Log::printable(part);
    }
}

}  // namespace

// The length is stored before the body appends, so it marks where the outer scope ends.
SaveFieldReader::Scope::Scope(SaveFieldReader& reader, std::string_view part)
    : _reader(reader), _length(reader._scope.size()) {
    append_part(_reader._scope, part);
}

SaveFieldReader::Scope::Scope(SaveFieldReader& reader, std::string_view part, size_t index)
    : _reader(reader), _length(reader._scope.size()) {
    append_part(_reader._scope, part);
    _reader._scope += '[';
    _reader._scope += std::to_string(index);
    _reader._scope += ']';
}

// Cutting back to the stored length is right only when scopes end in reverse order of opening, as
// nested locals do. With "items[3]" open (8 characters), an inner "stat_block" makes 19, and its
// end cuts back to 8.
SaveFieldReader::Scope::~Scope() {
    _reader._scope.resize(_length);
}

std::string SaveFieldReader::field(std::string_view key) const {
    std::string name = _scope;
    if (!name.empty() && !key.empty()) {
        name += '.';
    }
    name += eng::Log::printable(key);
    return name;
}

std::string SaveFieldReader::shown(const eng::Variant& value) {
    std::string text = eng::Json::stringify(value);
    // The cut is made on the JSON text before `printable`, so the limit counts JSON bytes: a text
    // of 200 bytes goes on as 80 plus the three dots.
    if (text.size() > MAX_SHOWN_VALUE) {
        text.resize(MAX_SHOWN_VALUE);
        text += "...";
    }
    return eng::Log::printable(text);
}

// Past the cap only the number grows: 25 notes leave 20 lines and `_unlisted` at 5.
void SaveFieldReader::note(const std::string& line) {
    if (_lines.size() < MAX_LINES) {
        _lines.push_back(line);
    } else {
        ++_unlisted;
    }
}

// An empty `_damage` stands for an undamaged save, so `what` must not be empty. Only the first
// text is kept; later ones are counted.
void SaveFieldReader::damage(const std::string& what) {
    if (_damage.empty()) {
        _damage = what;
    } else {
        ++_more_damage;
    }
}

// A typical result is "items[3].level is -2: out of range (0 to 9); clamped". The name comes from
// the scope open at the time of the call.
void SaveFieldReader::fault(std::string_view key, const eng::Variant& value, std::string_view why,
                            Need need) {
    const std::string what = field(key) + " is " + shown(value) + ": " + std::string(why);
    if (need == Need::ESSENTIAL) {
        damage(what);
    } else {
        note(what);
    }
}

const eng::Variant* SaveFieldReader::find(const eng::Dictionary& data, std::string_view key) {
    // Only a hint: the key is compared, so a cursor left on another dictionary finds nothing wrong.
    if (&data == _cursor_data && _cursor < data.size()) {
        const eng::Dictionary::Entry& next = data.entry_at(_cursor);
        if (next.key().is_string() && next.key().str() == key) {
            ++_cursor;
            return &next.value();
        }
    }
    // A key that is not found leaves the cursor alone, so an absent optional field does not lose
    // the place for the next read.
    const size_t position = data.position_of(key);
    if (position == data.size()) {
        return nullptr;
    }
    _cursor_data = &data;
    // Reading a, b, c in stored order searches once for a; b and c are then met at the cursor.
    _cursor = position + 1;
    return &data.entry_at(position).value();
}

// A key that holds null counts as present, since `find` gives null only for an absent key.
bool SaveFieldReader::present(const eng::Dictionary& data, std::string_view key, Need need) {
    if (find(data, key) != nullptr) {
        return true;
    }
    missing(key, need);
    return false;
}

void SaveFieldReader::missing(std::string_view key, Need need) {
    // An absent optional field leaves no line at all; the caller just gets its fallback.
    if (need == Need::ESSENTIAL && _missing_is_damage) {
        damage(field(key) + " is missing");
    }
}

// The fallback is returned as given, without a check against `min` and `max`.
int64_t SaveFieldReader::integer(const eng::Dictionary& data, std::string_view key, int64_t fallback,
                                 int64_t min, int64_t max, Need need) {
    const eng::Variant* value = find(data, key);
    if (value == nullptr) {
        missing(key, need);
        return fallback;
    }
    return integer_value(key, *value, fallback, min, max, need);
}

int64_t SaveFieldReader::integer_value(std::string_view key, const eng::Variant& value, int64_t fallback,
                                       int64_t min, int64_t max, Need need) {
    int64_t number = 0;
    if (value.is_int()) {
        // 3.0 passes and 3.5 does not. Infinity equals its own truncation, so the `isfinite` test
        // is what keeps it out.
        number = value.as_int();
    } else if (value.is_float() && std::isfinite(value.as_float()) &&
               std::trunc(value.as_float()) == value.as_float()) {
        // Beyond the int64 range a real is clamped like any other value out of range.
        const double real = value.as_float();
        // Casting a double outside the int64 range is undefined behaviour, so both ends are caught
        // before the cast. 1e19 becomes INT64_MAX and the range check below then brings it down to
        // `max`.
        number = real >= 9.2e18 ? INT64_MAX : real <= -9.2e18 ? INT64_MIN : static_cast<int64_t>(real);
    } else {
        // A float that gets here has a fraction or is not finite; the other types are named by
        // `wrong_type`.
        fault(key, value, value.is_float() ? "not a whole number" : wrong_type(value, "a whole number"),
              need);
        return fallback;
    }
    if (number < min || number > max) {
        fault(key, value,
              "out of range (" + std::to_string(min) + " to " + std::to_string(max) + ")" +
                  (need == Need::ESSENTIAL ? std::string() : "; clamped"),
              need);
        // The clamped number is returned for an essential field too, so the caller can read on;
        // the refusal rests on `damaged()`. 150 in 0 to 99 gives 99. `std::clamp` needs `min` not
        // above `max`.
        return std::clamp(number, min, max);
    }
    return number;
}

double SaveFieldReader::real(const eng::Dictionary& data, std::string_view key, double fallback, double min,
                             double max, Need need) {
    const eng::Variant* value = find(data, key);
    if (value == nullptr) {
        missing(key, need);
        return fallback;
    }
    // This has to come before the range check: NaN compares false with both bounds and would pass
    // as in range.
    if (!value->is_number() || !std::isfinite(value->as_float())) {
        fault(key, *value, value->is_number() ? "not a finite number" : wrong_type(*value, "a number"), need);
        return fallback;
    }
    const double number = value->as_float();
    if (number < min || number > max) {
        fault(key, *value, std::string("out of range") + (need == Need::ESSENTIAL ? "" : "; clamped"), need);
        return std::clamp(number, min, max);
    }
    return number;
}

// There is no `Need` here, so a bad value gives a line at most and never damages the save. The
// numbers 0 and 1 are not taken as booleans.
bool SaveFieldReader::boolean(const eng::Dictionary& data, std::string_view key, bool fallback) {
    const eng::Variant* value = find(data, key);
    if (value == nullptr) {
        return fallback;
    }
    if (!value->is_bool()) {
        fault(key, *value, wrong_type(*value, "a boolean"));
        return fallback;
    }
    return value->as_bool();
}

std::string SaveFieldReader::text(const eng::Dictionary& data, std::string_view key,
                                  std::string_view fallback) {
    const eng::Variant* value = find(data, key);
    if (value == nullptr) {
        return std::string(fallback);
    }
    if (!value->is_string()) {
        fault(key, *value, wrong_type(*value, "a text"));
        return std::string(fallback);
    }
    // A text over the limit is replaced by the fallback, not cut: 256 bytes pass, 257 do not.
    if (value->str().size() > MAX_TEXT) {
        fault(key, *value, too_long());
        return std::string(fallback);
    }
    return value->str();
}

bool SaveFieldReader::usable_key(const std::string& key) {
    if (key.size() <= MAX_TEXT) {
        return true;
    }
    // The key is shortened before it is named, or the line itself would carry the whole oversized
    // key.
    note(field(key.substr(0, MAX_SHOWN_VALUE) + "...") + " is a key " + too_long() + "; left out");
    return false;
}

// The caller gets a reference, not a dictionary of its own, so `data` has to outlive its use.
const eng::Dictionary& SaveFieldReader::object(const eng::Dictionary& data, std::string_view key, Need need) {
    const eng::Variant* value = find(data, key);
    if (value == nullptr) {
        missing(key, need);
        return empty_object();
    }
    if (!value->is_dictionary()) {
        fault(key, *value, wrong_type(*value, "an object"), need);
        return empty_object();
    }
    return value->as_dictionary();
}

const eng::Array& SaveFieldReader::list(const eng::Dictionary& data, std::string_view key, Need need) {
    const eng::Variant* value = find(data, key);
    if (value == nullptr) {
        missing(key, need);
        return empty_list();
    }
    if (!value->is_array()) {
        fault(key, *value, wrong_type(*value, "a list"), need);
        return empty_list();
    }
    return value->as_array();
}

// `need` covers the list and each entry: one bad entry in an essential list damages the save.
std::vector<std::string> SaveFieldReader::texts(const eng::Dictionary& data, std::string_view key,
                                                Need need) {
    std::vector<std::string> result;
    const eng::Array& entries = list(data, key, need);
    // Bad entries are skipped, so positions can shift: "a", 5, "b" gives two texts, while the
    // fault names the position in the file, [1].
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].is_string() && entries[i].str().size() <= MAX_TEXT) {
            result.push_back(entries[i].str());
        } else if (entries[i].is_string()) {
            fault(std::string(key) + "[" + std::to_string(i) + "]", entries[i], too_long(), need);
        } else {
            fault(std::string(key) + "[" + std::to_string(i) + "]", entries[i],
                  wrong_type(entries[i], "a text"), need);
        }
    }
    return result;
}

void SaveFieldReader::unknown_keys(const eng::Dictionary& data,
                                   std::initializer_list<std::string_view> known) {
    // Keys mostly come in the order of `known`: the one after the last match is tried first.
    size_t next = 0;
    for (const auto& [key, value] : data) {
        // Read in place: only a key that is not text needs its text form made.
        const std::string converted = key.is_string() ? std::string() : key.as_string();
        const std::string_view name =
            key.is_string() ? std::string_view(key.str()) : std::string_view(converted);
        // `next` equals the size of `known` after its last name was matched, hence the bound.
        if (next < known.size() && known.begin()[next] == name) {
            ++next;
            continue;
        }
        const auto found = std::find(known.begin(), known.end(), name);
        // An unknown key leaves `next` where it was, so the known key after it still matches at
        // the first try.
        if (found == known.end()) {
            note(field(name) + " is not a field of the save; ignored");
        } else {
            // With a, b, c known and a, c, b in the data, c is found by search and moves `next` to
            // 3; b is then searched for as well.
            next = static_cast<size_t>(found - known.begin()) + 1;
        }
    }
}

// This only works out the number and reports; the caller must stop its own loop there. 500 entries
// with a limit of 200 give 200 and one line.
size_t SaveFieldReader::bounded(std::string_view key, size_t count, size_t limit) {
    if (count <= limit) {
        return count;
    }
    note(field(key) + " holds " + std::to_string(count) + " entries; only the first " +
         std::to_string(limit) + " are loaded");
    return limit;
}

std::string SaveFieldReader::damage_summary() const {
    // Also the undamaged case: the count grows only once `_damage` is set, so this returns "".
    // Three damages give the first text and "(and 2 more damaged fields)".
    if (_more_damage == 0) {
        return _damage;
    }
    return _damage + " (and " + std::to_string(_more_damage) + " more damaged fields)";
}

void SaveFieldReader::finish() {
    if (_damage.empty()) {
        for (const std::string& line : _lines) {
            eng::Log::warning(_reporter, line);
        }
        if (_unlisted > 0) {
            eng::Log::warning(_reporter,
                              std::to_string(_unlisted) + " more faults in the save are not listed");
        }
    }
    // Cleared for a damaged save as well, while `_damage` stays, so `damaged()` and
    // `damage_summary()` still answer after this call.
    _lines.clear();
    _unlisted = 0;
}

}  // namespace game
