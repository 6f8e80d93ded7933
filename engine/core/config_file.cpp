#include "engine/core/config_file.h"

// Parse results instead of exceptions: nothing thrown by the TOML library may reach callers.
#define TOML_EXCEPTIONS 0
#include <toml++/toml.h>

#include <optional>
#include <set>
#include <sstream>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"

namespace eng {

namespace {

constexpr const char* LOG_CLASS = "ConfigFile";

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
            node.visit([&](const auto& value) { text << value; });
            return text.str();
        }
    }
}

bool append_toml(toml::array& array, const Variant& value);
toml::table table_to_toml(const Dictionary& dict);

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
                append_toml(array, element);
            }
            table.insert_or_assign(key, std::move(array));
            return true;
        }
        case Variant::Type::FLOAT32_ARRAY: {
            toml::array array;
            for (float f : value.as_float32_array()) {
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
        insert_toml(table, key.as_string(), value);
    }
    return table;
}

std::string next_aside_path(const std::string& path) {
    std::string aside = path + ".corrupt";
    for (int n = 2; Files::exists(aside); ++n) {
        aside = path + ".corrupt." + std::to_string(n);
    }
    return aside;
}

}  // namespace

Variant ConfigFile::get_value(std::string_view section, std::string_view key, const Variant& fallback) const {
    const Variant* table = _sections.lookup(Variant(section));
    if (table == nullptr) {
        return fallback;
    }
    const Variant* value = table->as_dictionary().lookup(Variant(key));
    return value != nullptr ? *value : fallback;
}

void ConfigFile::set_value(std::string_view section, std::string_view key, const Variant& value) {
    if (value.is_null()) {
        erase_section_key(section, key);
        return;
    }
    Variant& table = _sections[Variant(section)];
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
    if (table == nullptr || table->dict_ref() == nullptr) {
        return false;
    }
    if (!table->dict_ref()->erase(Variant(key))) {
        return false;
    }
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
    toml::parse_result result = toml::parse(text, source_name);
    if (!result) {
        if (error != nullptr) {
            const toml::parse_error& fault = result.error();
            *error =
                "line " + std::to_string(fault.source().begin.line) + ": " + std::string(fault.description());
        }
        return false;
    }
    const toml::table& root = result.table();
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

bool ConfigFile::load(const std::string& path) {
    return _load(path, false);
}

bool ConfigFile::load_user_file(const std::string& path) {
    return _load(path, true);
}

bool ConfigFile::_load(const std::string& path, bool user_file) {
    clear();
    if (!Files::exists(path)) {
        return false;
    }
    std::string refusal;
    const std::optional<std::string> text =
        user_file ? Paths::read_user_file(path, &refusal) : Files::read_text(path);
    std::string fault = refusal.empty() ? "cannot read the file" : refusal;
    if (text && parse(*text, path, &fault)) {
        return true;
    }
    // A file that could not be moved is met again by every later load (the settings are read by
    // several screens); the player needs to hear about it once, so it is not tried again.
    static std::set<std::string> unmoved_paths;
    if (unmoved_paths.count(path) != 0) {
        return false;
    }
    // Keep the player's data for inspection and start clean, rather than overwrite it on the next
    // save. A refused link stays: moving it could move whatever lies outside the user folder.
    const std::string aside = next_aside_path(path);
    const bool moved = refusal.empty() && Files::rename(path, aside);
    if (!moved) {
        unmoved_paths.insert(path);
    }
    Log::error(LOG_CLASS,
               "cannot load " + path + " (" + fault + "); " +
                   (moved ? "moved aside to " + aside
                          : std::string(refusal.empty() ? "could not move it aside" : "left in place")) +
                   ", starting empty");
    return false;
}

bool ConfigFile::save(const std::string& path) const {
    return Files::write_text_atomic(path, to_text());
}

bool ConfigFile::save_user_file(const std::string& path) const {
    return Paths::write_user_file(path, to_text());
}

}  // namespace eng
