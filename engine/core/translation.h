#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/signal.h"

namespace eng {

/// The process-wide message catalogue: texts per locale ("en", "zh"), one current locale, and
/// lookup by key. Filled once at start-up by the translation loader; screens look texts up
/// everywhere and set them again on `locale_changed`. Main thread only.
///
/// Lookup rules:
/// - tr(key) gives the current locale's text; when that locale has no text for the key, the
///   key itself, so a missing text shows up on screen rather than as a blank.
/// - An empty text counts as missing: a table row whose cell a translator has not filled yet
///   falls back to the key instead of leaving a blank label. has(key) follows the same rule.
/// - A locale that is not loaded ("zh_CN") uses the catalogue of its language ("zh") when that
///   one is.
class Translation {
public:
    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    using Messages = std::unordered_map<std::string, std::string, StringHash, std::equal_to<>>;

    static constexpr const char* DEFAULT_LOCALE = "en";

    static Translation& instance();

    Translation() = default;
    Translation(const Translation&) = delete;
    Translation& operator=(const Translation&) = delete;

    /// Merges `messages` into the locale's catalogue; for a key already there the text added
    /// later wins. An empty `locale` is refused with a warning.
    void add_translation(const std::string& locale, const Messages& messages);
    void add_message(const std::string& locale, const std::string& key, const std::string& text);

    /// Emits `locale_changed` when the locale actually changes.
    void set_locale(const std::string& locale);
    const std::string& get_locale() const { return _locale; }
    /// The locales that have a catalogue, sorted.
    std::vector<std::string> get_loaded_locales() const;

    std::string tr(std::string_view key) const;
    /// True when the current locale has a non-empty text for `key`.
    bool has(std::string_view key) const;
    /// The stored text exactly as added (empty ones included), without any fallback; null when
    /// that locale has no entry for the key.
    const std::string* find_message(std::string_view locale, std::string_view key) const;

    /// Drops every catalogue and goes back to the default locale (tests); emits nothing.
    void clear();

    /// The new locale; emitted after it became current.
    Signal<const std::string&> locale_changed;

private:
    const Messages* current_messages() const;
    const std::string* find_text(std::string_view key) const;

    std::unordered_map<std::string, Messages> _catalogues;
    std::string _locale = DEFAULT_LOCALE;
};

}  // namespace eng
