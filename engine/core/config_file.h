#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/variant.h"

namespace eng {

/// A sectioned key-value file (settings.cfg, collection_progress.cfg), stored as TOML: each
/// section is a table, each key a value in it ("[preferences]" / "locale = \"zh\""). Keys
/// outside any table belong to the section "". Values are bools, ints, reals, strings, arrays of
/// these, and dictionaries (nested tables); a Vector2 or Color is stored as an array of its
/// components, which Variant reads back as the same type. Sections and keys keep the order in
/// which they were set; after load() they are in the order the file's parser gives (sorted).
/// Owned by whoever reads the file; no global state.
class ConfigFile {
public:
    /// The stored value, or `fallback` when the section or key is missing.
    Variant get_value(std::string_view section, std::string_view key,
                      const Variant& fallback = Variant()) const;
    /// Stores a copy. A null value erases the key (and the section once it is empty), since TOML
    /// has no null.
    void set_value(std::string_view section, std::string_view key, const Variant& value);
    bool has_section(std::string_view section) const;
    bool has_section_key(std::string_view section, std::string_view key) const;
    /// False when the key was not there. A section left empty is removed.
    bool erase_section_key(std::string_view section, std::string_view key);
    bool erase_section(std::string_view section);
    std::vector<std::string> get_sections() const;
    /// Empty when the section is missing.
    std::vector<std::string> get_section_keys(std::string_view section) const;
    void clear();

    /// Every file is read through PlainFile with a cap; this one suits a small settings file.
    static constexpr uint64_t DEFAULT_MAX_BYTES = 1024 * 1024;
    /// Tables, arrays and dotted keys nested deeper than this are refused before they are parsed:
    /// the parser and the conversion both recurse, and a few kilobytes of "a.a.a..." would
    /// otherwise exhaust the stack.
    static constexpr size_t MAX_DEPTH = 64;

    /// Replaces the contents with the file's. A missing file gives an empty config and false,
    /// silently (the first run has none). A file that is refused (not a regular file, over
    /// `max_bytes`, unreadable) or cannot be parsed is moved aside to "<path>.corrupt" (or
    /// ".corrupt.2", ".corrupt.3", ... when older copies exist, which are kept), one error names the
    /// file and the reason (the line of the fault), and the config starts empty. A file that cannot
    /// be moved aside is reported once and not tried again while the process runs.
    bool load(const std::string& path, uint64_t max_bytes = DEFAULT_MAX_BYTES);
    /// The same for a file of the user data folder, read through Paths::read_user_file: a link or a
    /// folder leading out of the folder is refused like an unreadable file, except that nothing
    /// behind a folder leading outside is moved (it would move the file outside).
    bool load_user_file(const std::string& path, uint64_t max_bytes = DEFAULT_MAX_BYTES);
    /// Writes the whole config atomically (see Files::write_text_atomic); false on failure.
    bool save(const std::string& path) const;
    /// The same for a file of the user data folder, through Paths::write_user_file with the cap of
    /// its reader: never through a link, never over a file its reader would refuse.
    bool save_user_file(const std::string& path, uint64_t max_bytes = DEFAULT_MAX_BYTES) const;

    /// Replaces the contents with parsed TOML text without touching any file. On failure (also for
    /// nesting deeper than MAX_DEPTH) the config is empty and `error` (when given) holds
    /// "line N: <what went wrong>".
    bool parse(std::string_view text, std::string_view source_name, std::string* error = nullptr);
    /// The TOML text save() writes.
    std::string to_text() const;

    /// Sections as a dictionary of dictionaries, in order.
    const Dictionary& sections() const { return _sections; }

private:
    bool _load(const std::string& path, bool user_file, uint64_t max_bytes);

    Dictionary _sections;
};

}  // namespace eng
