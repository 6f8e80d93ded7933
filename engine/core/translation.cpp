/*
 * Keeps texts in a two-level map, locale then key, and answers lookups through one current locale.
 * tr and has both go through find_text, which asks current_messages for the catalogue on every
 * call, so texts added later or a new locale take effect at once. set_locale is the step that
 * tells listeners to fetch their texts again.
 */
#include "engine/core/translation.h"

#include <algorithm>

#include "engine/core/log.h"

namespace eng {

Translation& Translation::instance() {
    static Translation catalogue;
    return catalogue;
}

void Translation::add_translation(const std::string& locale, const Messages& messages) {
    if (locale.empty()) {
        Log::warning("Translation", "refusing messages without a locale");
        return;
    }
    // operator[] creates the catalogue even when `messages` is empty; the locale then counts as
    // loaded and no longer falls back to its language.
    Messages& target = _catalogues[locale];
    for (const auto& [key, text] : messages) {
        target.insert_or_assign(key, text);
    }
}

void Translation::add_message(const std::string& locale, const std::string& key, const std::string& text) {
    if (locale.empty()) {
        Log::warning("Translation", "refusing messages without a locale");
        return;
    }
    _catalogues[locale].insert_or_assign(key, text);
}

void Translation::set_locale(const std::string& locale) {
    if (locale == _locale) {
        return;
    }
    _locale = locale;
    locale_changed.emit(_locale);
}

std::vector<std::string> Translation::get_loaded_locales() const {
    std::vector<std::string> locales;
    locales.reserve(_catalogues.size());
    for (const auto& [locale, messages] : _catalogues) {
        locales.push_back(locale);
    }
    std::sort(locales.begin(), locales.end());
    return locales;
}

// An exact match wins as a whole: with both "zh_CN" and "zh" loaded, a key absent from "zh_CN" is
// not looked up in "zh". Otherwise the part before the first '_' or '-' is tried, so "en-US" finds
// "en".
const Translation::Messages* Translation::current_messages() const {
    if (auto it = _catalogues.find(_locale); it != _catalogues.end()) {
        return &it->second;
    }
    const size_t cut = _locale.find_first_of("_-");
    if (cut != std::string::npos) {
        if (auto it = _catalogues.find(_locale.substr(0, cut)); it != _catalogues.end()) {
            return &it->second;
        }
    }
    return nullptr;
}

const std::string* Translation::find_text(std::string_view key) const {
    const Messages* messages = current_messages();
    if (messages == nullptr) {
        return nullptr;
    }
    auto it = messages->find(key);
    if (it == messages->end() || it->second.empty()) {
        return nullptr;
    }
    return &it->second;
}

std::string Translation::tr(std::string_view key) const {
    if (const std::string* text = find_text(key)) {
        return *text;
    }
    return std::string(key);
}

bool Translation::has(std::string_view key) const {
    return find_text(key) != nullptr;
}

const std::string* Translation::find_message(std::string_view locale, std::string_view key) const {
    // Unlike Messages, the outer map has no transparent hash, so this lookup needs a std::string.
    auto catalogue = _catalogues.find(std::string(locale));
    if (catalogue == _catalogues.end()) {
        return nullptr;
    }
    auto it = catalogue->second.find(key);
    return it == catalogue->second.end() ? nullptr : &it->second;
}

void Translation::clear() {
    _catalogues.clear();
    _locale = DEFAULT_LOCALE;
}

}  // namespace eng
