/*
 * Keeps settings as a dictionary of sections, each a dictionary of keys, and converts them to and
 * from TOML text. Reading runs from _load() through parse(), which checks the nesting of the raw
 * text, lets the TOML library build a tree and turns that into Variants with from_toml(). Writing
 * goes the other way: to_text() builds a tree through insert_toml(), and the save methods hand its
 * text to the file helpers. Top-level keys outside any table live in a section with an empty name.
 * Loading and parsing clear the old contents first, so a failure leaves the object empty.
 */
#include "engine/core/config_file.h"

// Parse results instead of exceptions: nothing thrown by the TOML library may reach callers.
#define TOML_EXCEPTIONS 0
#include <toml++/toml.h>

#include <optional>
#include <set>
#include <sstream>
#include <string_view>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/plain_file.h"

namespace eng {

namespace {

constexpr const char* LOG_CLASS = "ConfigFile";

// Declared ahead because the converters call one another, going one call deeper for each nested
// array or table. parse() turns down text it finds nested deeper than MAX_DEPTH before they run.
Variant from_toml(const toml::node& node);

Array array_from_toml(const toml::array& array) {
    Array out;
    out.reserve(array.size());
    for (const toml::node& element : array) {
        out.push_back(from_toml(element));
    }
    return out;
}

Dictionary table_from_toml(const toml::table& table) {
    Dictionary out;
    for (const auto& [key, node] : table) {
        out.set(std::string(key.str()), from_toml(node));
    }
    return out;
}

Variant from_toml(const toml::node& node) {
    switch (node.type()) {
        case toml::node_type::boolean:
            return node.as_boolean()->get();
        case toml::node_type::integer:
            return node.as_integer()->get();
        case toml::node_type::floating_point:
            return node.as_floating_point()->get();
        case toml::node_type::string:
            return node.as_string()->get();
        case toml::node_type::array:
            return array_from_toml(*node.as_array());
        case toml::node_type::table:
            return table_from_toml(*node.as_table());
        default: {
            // Dates and times have no Variant type; their TOML text is the most useful form.
            std::ostringstream text;
            // The value is a plain string from here on, so a date that is loaded and saved again
            // comes out quoted.
            node.visit([&](const auto& value) { text << value; });
            return text.str();
        }
    }
}

bool append_toml(toml::array& array, const Variant& value);
toml::table table_to_toml(const Dictionary& dict);

// Vectors and colours are written as plain arrays, (1, 2) as [1.0, 2.0]. from_toml() reads such a
// value back as an Array, not as its earlier type.
toml::array float_array(std::initializer_list<double> values) {
    toml::array array;
    for (double v : values) {
        array.push_back(v);
    }
    return array;
}

// Adds `value` under `key`; false when the value has no TOML form (null, ids) and was left out.
bool insert_toml(toml::table& table, const std::string& key, const Variant& value) {
    switch (value.type()) {
        case Variant::Type::BOOL:
            table.insert_or_assign(key, value.as_bool());
            return true;
        case Variant::Type::INT:
            table.insert_or_assign(key, value.as_int());
            return true;
        case Variant::Type::FLOAT:
            table.insert_or_assign(key, value.as_float());
            return true;
        case Variant::Type::STRING:
            table.insert_or_assign(key, value.str());
            return true;
        case Variant::Type::VECTOR2: {
            const Vector2 v = value.as_vector2();
            table.insert_or_assign(key, float_array({v.x, v.y}));
            return true;
        }
        case Variant::Type::COLOR: {
            const Color c = value.as_color();
            table.insert_or_assign(key, float_array({c.r, c.g, c.b, c.a}));
            return true;
        }
        case Variant::Type::ARRAY: {
            toml::array array;
            for (const Variant& element : value.as_array()) {
                // The result is ignored, so an element with no TOML form is dropped and the later
                // ones move up: 1, null, 3 is written as [1, 3].
                append_toml(array, element);
            }
            table.insert_or_assign(key, std::move(array));
            return true;
        }
        case Variant::Type::FLOAT32_ARRAY: {
            toml::array array;
            for (float f : value.as_float32_array()) {
                // TOML reals are doubles. Widening is exact, so 0.1f is written as the double
                // nearest to the float (about 0.1000000015), not as 0.1.
                array.push_back(static_cast<double>(f));
            }
            table.insert_or_assign(key, std::move(array));
            return true;
        }
        case Variant::Type::DICTIONARY:
            table.insert_or_assign(key, table_to_toml(value.as_dictionary()));
            return true;
        case Variant::Type::NIL:
        case Variant::Type::OBJECT_ID:
            break;
    }
    return false;
}

// Goes through a throwaway table so that the choice of TOML form stays in insert_toml() alone; the
// key "v" never reaches the output, since only the node is moved out.
bool append_toml(toml::array& array, const Variant& value) {
    toml::table holder;
    if (!insert_toml(holder, "v", value)) {
        return false;
    }
    array.push_back(std::move(*holder.get("v")));
    return true;
}

toml::table table_to_toml(const Dictionary& dict) {
    toml::table table;
    for (const auto& [key, value] : dict) {
        // An entry with no TOML form is left out without a message, so after a reload it is simply
        // absent.
        insert_toml(table, key.as_string(), value);
    }
    return table;
}

bool starts_with_at(std::string_view text, size_t at, std::string_view prefix) {
    // substr() shortens a count that runs past the end, so a prefix cut off by the end of the text
    // compares unequal. `at` itself must not exceed the size.
    return text.substr(at, prefix.size()) == prefix;
}

// An upper bound on how deep the tables, arrays and dotted keys of a TOML text nest, found without
// parsing it. Strings and comments are skipped; every other dot counts as one more key level (the
// dot of a real counts too, which only loosens the bound). The line of the first place deeper than
// `limit`, or nullopt when there is none.
std::optional<size_t> line_nested_deeper_than(std::string_view text, size_t limit) {
    // The kinds of string are kept apart because they end differently: only the basic ones have
    // escapes, and only the multiline ones run on over a newline.
    enum class In { CODE, COMMENT, BASIC, LITERAL, MULTILINE_BASIC, MULTILINE_LITERAL };
    In in = In::CODE;
    size_t line = 1;
    std::vector<size_t> open;  // the depth inside each open bracket or brace
    size_t table_depth = 0;    // the depth of the table the last header opened
    size_t dots = 0;           // in the key or value being read
    bool line_start = true;    // nothing but blanks yet on this line: a '[' opens a header
    bool in_header = false;
    bool array_header = false;
    // The depth that a key or value starts from: that of the innermost open bracket, or of the
    // current table when none is open.
    const auto base = [&] { return open.empty() ? table_depth : open.back(); };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Counted before the states part, so newlines inside comments and strings move the line
        // number too.
        if (c == '\n') {
            ++line;
        }
        switch (in) {
            case In::COMMENT:
                if (c == '\n') {
                    in = In::CODE;
                    dots = 0;
                    line_start = true;
                }
                continue;
            case In::BASIC:
            case In::MULTILINE_BASIC:
                // The character after a backslash is stepped over, so an escaped quote does not
                // end the string; a newline skipped this way still has to be counted.
                if (c == '\\' && i + 1 < text.size()) {
                    line += text[++i] == '\n' ? 1 : 0;
                } else if (in == In::MULTILINE_BASIC ? starts_with_at(text, i, "\"\"\"")
                                                     : (c == '"' || c == '\n')) {
                    // The loop's own increment passes the first of the three quotes, so two more
                    // are skipped here.
                    i += in == In::MULTILINE_BASIC ? 2 : 0;
                    in = In::CODE;
                }
                continue;
            case In::LITERAL:
                if (c == '\'' || c == '\n') {
                    in = In::CODE;
                }
                continue;
            case In::MULTILINE_LITERAL:
                if (starts_with_at(text, i, "\'\'\'")) {
                    i += 2;
                    in = In::CODE;
                }
                continue;
            case In::CODE:
                break;
        }
        // The flag is cleared for every character, and the case for blanks below puts the old
        // value back, so an indented header is still recognised.
        const bool was_line_start = line_start;
        line_start = false;
        size_t depth = 0;
        switch (c) {
            case '#':
                in = In::COMMENT;
                break;
            case '"':
                in = starts_with_at(text, i, "\"\"\"") ? In::MULTILINE_BASIC : In::BASIC;
                i += in == In::MULTILINE_BASIC ? 2 : 0;
                break;
            case '\'':
                in = starts_with_at(text, i, "\'\'\'") ? In::MULTILINE_LITERAL : In::LITERAL;
                i += in == In::MULTILINE_LITERAL ? 2 : 0;
                break;
            case '.':
                // A header counts from the root, other keys from the level around them. In [a.b.c]
                // the dots give 2 and 3; under that table the dot of x.y gives 3 + 1 + 1 = 5, for
                // a, b, c, x and y.
                depth = (in_header ? 0 : base()) + ++dots + 1;
                break;
            case '[':
            case '{':
                // While a bracket is open, a '[' at the start of a line is an element of a
                // multi-line array and not a header.
                if (c == '[' && open.empty() && was_line_start && !in_header) {
                    in_header = true;
                    array_header = starts_with_at(text, i, "[[");
                    i += array_header ? 1 : 0;
                    dots = 0;
                    depth = 1;
                } else {
                    // After the header [a], which sets depth 1, the outer bracket of k = [[1]]
                    // pushes 2 and the inner one 3.
                    open.push_back(base() + dots + 1);
                    dots = 0;
                    depth = open.back();
                }
                break;
            case ']':
            case '}':
                if (in_header && c == ']') {
                    // [a.b] gives 2. [[a.b]] gives 3, because the array and the table inside it
                    // take a level each.
                    table_depth = dots + 1 + (array_header ? 1 : 0);
                    i += array_header && starts_with_at(text, i, "]]") ? 1 : 0;
                    in_header = false;
                } else if (!open.empty()) {
                    open.pop_back();
                }
                dots = 0;
                break;
            case '=':
            case ',':
                dots = 0;
                break;
            case '\n':
                dots = 0;
                line_start = true;
                break;
            case ' ':
            case '\t':
            case '\r':
                line_start = was_line_start;
                break;
            default:
                break;
        }
        // Only dots and opening brackets set `depth`; for other characters it stays 0. A depth
        // equal to the limit still passes.
        if (depth > limit) {
            return line;
        }
    }
    return std::nullopt;
}

}  // namespace

// The stored value comes back as it is, whatever its type; the fallback stands in only for a
// missing section or key.
Variant ConfigFile::get_value(std::string_view section, std::string_view key, const Variant& fallback) const {
    const Variant* table = _sections.lookup(Variant(section));
    if (table == nullptr) {
        return fallback;
    }
    const Variant* value = table->as_dictionary().lookup(Variant(key));
    return value != nullptr ? *value : fallback;
}

void ConfigFile::set_value(std::string_view section, std::string_view key, const Variant& value) {
    // Null cannot be written to TOML, so setting it removes the key instead.
    if (value.is_null()) {
        erase_section_key(section, key);
        return;
    }
    Variant& table = _sections[Variant(section)];
    // dict_ref() is dereferenced below, so the entry must hold a dictionary by then; anything else
    // in its place is replaced by an empty one.
    if (!table.is_dictionary()) {
        table = Dictionary();
    }
    table.dict_ref()->set(Variant(key), value);
}

bool ConfigFile::has_section(std::string_view section) const {
    return _sections.has(Variant(section));
}

bool ConfigFile::has_section_key(std::string_view section, std::string_view key) const {
    const Variant* table = _sections.lookup(Variant(section));
    return table != nullptr && table->as_dictionary().has(Variant(key));
}

bool ConfigFile::erase_section_key(std::string_view section, std::string_view key) {
    Variant* table = _sections.lookup(Variant(section));
    // A missing section and an entry that holds no dictionary both count as nothing erased.
    if (table == nullptr || table->dict_ref() == nullptr) {
        return false;
    }
    if (!table->dict_ref()->erase(Variant(key))) {
        return false;
    }
    // The section goes with its last key, so has_section() turns false and no empty table is
    // written for it. `table` must not be used after this.
    if (table->as_dictionary().empty()) {
        _sections.erase(Variant(section));
    }
    return true;
}

bool ConfigFile::erase_section(std::string_view section) {
    return _sections.erase(Variant(section));
}

std::vector<std::string> ConfigFile::get_sections() const {
    std::vector<std::string> names;
    names.reserve(_sections.size());
    // Loose top-level keys show up here as a section with an empty name.
    for (const auto& [name, table] : _sections) {
        names.push_back(name.as_string());
    }
    return names;
}

std::vector<std::string> ConfigFile::get_section_keys(std::string_view section) const {
    std::vector<std::string> keys;
    const Variant* table = _sections.lookup(Variant(section));
    if (table == nullptr) {
        return keys;
    }
    for (const auto& [key, value] : table->as_dictionary()) {
        keys.push_back(key.as_string());
    }
    return keys;
}

void ConfigFile::clear() {
    _sections.clear();
}

bool ConfigFile::parse(std::string_view text, std::string_view source_name, std::string* error) {
    clear();
    // Checked on the raw text, because by the time a tree exists the library has already worked
    // through the nesting.
    if (const std::optional<size_t> line = line_nested_deeper_than(text, MAX_DEPTH)) {
        if (error != nullptr) {
            *error = "line " + std::to_string(*line) + ": nested deeper than " + std::to_string(MAX_DEPTH) +
                     " levels";
        }
        return false;
    }
    toml::parse_result result = toml::parse(text, source_name);
    // With exceptions off the result holds either a table or an error, so it has to be tested
    // before either one is taken out.
    if (!result) {
        if (error != nullptr) {
            const toml::parse_error& fault = result.error();
            *error =
                "line " + std::to_string(fault.source().begin.line) + ": " + std::string(fault.description());
        }
        return false;
    }
    const toml::table& root = result.table();
    // Collects the top-level entries that are not tables. An array of tables lands here as well,
    // since its node is an array.
    Dictionary loose;
    for (const auto& [key, node] : root) {
        if (const toml::table* table = node.as_table()) {
            _sections.set(std::string(key.str()), table_from_toml(*table));
        } else {
            loose.set(std::string(key.str()), from_toml(node));
        }
    }
    if (!loose.empty()) {
        _sections.set(std::string(), std::move(loose));
    }
    return true;
}

std::string ConfigFile::to_text() const {
    toml::table root;
    for (const auto& [name, table] : _sections) {
        const std::string section = name.as_string();
        // These keys go straight into the root, where parse() found them, rather than under a
        // table of their own.
        if (section.empty()) {
            for (const auto& [key, value] : table.as_dictionary()) {
                insert_toml(root, key.as_string(), value);
            }
            continue;
        }
        root.insert_or_assign(section, table_to_toml(table.as_dictionary()));
    }
    std::ostringstream out;
    out << root << '\n';
    return out.str();
}

bool ConfigFile::load(const std::string& path, uint64_t max_bytes) {
    return _load(path, false, max_bytes);
}

bool ConfigFile::load_user_file(const std::string& path, uint64_t max_bytes) {
    return _load(path, true, max_bytes);
}

bool ConfigFile::_load(const std::string& path, bool user_file, uint64_t max_bytes) {
    clear();
    const PlainFile::Read file =
        user_file ? Paths::read_user_file(path, max_bytes) : PlainFile::read(path, max_bytes);
    // A missing file is reported by the return value alone: nothing is logged here and nothing is
    // set aside.
    if (file.outcome == PlainFile::Outcome::MISSING) {
        return false;
    }
    std::string fault = "it is " + file.reason;
    // `fault` starts out with the reason from the read. parse() runs only when the read succeeded,
    // and on failure overwrites it with the line and the parser's message.
    if (file.ok() && parse(file.text, path, &fault)) {
        return true;
    }
    // A file that could not be moved is met again by every later load (the settings are read by
    // several screens); the player needs to hear about it once, so it is not tried again.
    static std::set<std::string> unmoved_paths;
    // Looked up only after the read and the parse, so a file that has been put right in the
    // meantime still loads. The set is shared by every ConfigFile in the process.
    if (unmoved_paths.count(path) != 0) {
        return false;
    }
    // Keep the player's data for inspection and start clean, rather than overwrite it on the next
    // save.
    if (!PlainFile::refuse(LOG_CLASS, "cannot load the file: " + fault, path, "starting empty",
                           file.may_set_aside)) {
        unmoved_paths.insert(path);
    }
    return false;
}

bool ConfigFile::save(const std::string& path) const {
    // No size cap applies here, unlike in save_user_file(), which passes its `max_bytes` on with
    // the text.
    return Files::write_text_atomic(path, to_text());
}

bool ConfigFile::save_user_file(const std::string& path, uint64_t max_bytes) const {
    return Paths::write_user_file(path, to_text(), max_bytes);
}

}  // namespace eng
