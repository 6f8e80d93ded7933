#include "game/flow/csv_translation_loader.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "engine/core/csv_reader.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"

namespace game {

namespace {

constexpr const char* LOG_CLASS = "CsvTranslationLoader";
constexpr size_t MAX_LOCALE_LENGTH = 10;

// "en", "zh", "pt_BR"; an empty cell (a spreadsheet's trailing comma) is allowed and skipped.
bool is_locale_cell(const std::string& cell) {
    if (cell.empty()) {
        return true;
    }
    const auto allowed = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    };
    return cell.size() <= MAX_LOCALE_LENGTH && cell[0] >= 'a' && cell[0] <= 'z' &&
           std::all_of(cell.begin(), cell.end(), allowed);
}

}  // namespace

CsvTranslationLoader::CsvTranslationLoader(eng::Translation& catalogue) : _catalogue(catalogue) {}

std::string CsvTranslationLoader::unescape(std::string text) {
    // One pass: a backslash-n pair and a backslash-t pair never share a character, so this is
    // the same as replacing every first kind and then every second.
    if (text.find('\\') == std::string::npos) {
        return text;
    }
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == 't')) {
            out += text[i + 1] == 'n' ? '\n' : '\t';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

void CsvTranslationLoader::reload_translations() {
    add_tables(read_tables());
}

CsvTranslationLoader::Tables CsvTranslationLoader::read_tables() {
    Tables tables;
    tables.content_dir = eng::Paths::content_dir();
    // Ordered by locale code so the catalogue is filled the same way on every run.
    std::map<std::string, eng::Translation::Messages>& locales = tables.locales;
    auto report = [&tables](eng::LogLevel level, std::string line) {
        tables.lines.emplace_back(level, std::move(line));
    };

    for (const char* relative : CSV_PATHS) {
        const std::string path = eng::Paths::content_path(relative);
        const std::optional<std::string> text = eng::Files::read_text(path);
        if (!text) {
            report(eng::LogLevel::ERROR, "Failed to load translation CSV: " + path);
            continue;
        }
        eng::CsvReader reader(*text);
        std::vector<std::string> header;
        // Without its "key,<locale>..." line a table is not ours (a damaged copy, random bytes);
        // reading on would file its rows under locales that do not exist.
        if (!reader.next_record(header) || header.size() < 2 ||
            !std::all_of(header.begin() + 1, header.end(), is_locale_cell)) {
            report(eng::LogLevel::ERROR, "translation CSV has no \"key,<locale>...\" header: " + path);
            continue;
        }
        for (size_t c = 1; c < header.size(); ++c) {
            // An empty header cell (a trailing comma from a spreadsheet) names no locale.
            if (!header[c].empty()) {
                locales[header[c]];
            }
        }
        std::vector<std::string> cells;
        while (reader.next_record(cells)) {
            if (cells.empty() || cells[0].empty()) {
                continue;
            }
            const size_t columns = std::min(header.size(), cells.size());
            for (size_t c = 1; c < columns; ++c) {
                if (header[c].empty()) {
                    continue;
                }
                locales[header[c]].insert_or_assign(cells[0], unescape(std::move(cells[c])));
            }
        }
        if (reader.unterminated_quote()) {
            std::string line = "unterminated quote in ";
            line += path;
            line += " (record from line ";
            line += std::to_string(reader.record_line());
            line += " runs to the end)";
            report(eng::LogLevel::WARNING, std::move(line));
        }
    }
    return tables;
}

void CsvTranslationLoader::add_tables(const Tables& tables) {
    for (const auto& [level, line] : tables.lines) {
        eng::Log::write(level, LOG_CLASS, line);
    }
    for (const auto& [locale, messages] : tables.locales) {
        _catalogue.add_translation(locale, messages);
    }
}

}  // namespace game
