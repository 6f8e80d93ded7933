#pragma once

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"

#include "engine/core/translation.h"

namespace game {

/// Fills the translation catalogue from the three comma-separated tables of the content folder.
/// Each table's header names the locales (column 0 is the key column); every further line is a
/// key and its texts, in which the two characters "\n" become a line break and then "\t" a tab.
/// Later texts win: a later line of the same table, a later table, the right-hand one of two
/// columns with the same locale. Made once at start-up, before the first screen sets its texts.
class CsvTranslationLoader {
public:
    /// Read in this order, relative to the content folder.
    static constexpr std::array<const char*, 3> CSV_PATHS = {
        "localization/items.csv.txt",
        "localization/ui.csv.txt",
        "localization/rules.csv.txt",
    };

    /// The catalogue must outlive the loader.
    explicit CsvTranslationLoader(eng::Translation& catalogue = eng::Translation::instance());

    /// Reads the three tables and adds one translation per locale named in any header. A table
    /// that cannot be read is reported ("Failed to load translation CSV: <path>") and left out.
    /// Calling it again adds the texts once more over the first set; nothing is removed.
    void reload_translations();

    /// The three tables as read, not yet added: the texts by locale and the lines their reading
    /// would have logged, in order. Reading touches nothing shared, so it may run on any thread.
    struct Tables {
        std::string content_dir;
        std::map<std::string, eng::Translation::Messages> locales;
        std::vector<std::pair<eng::LogLevel, std::string>> lines;
    };
    static Tables read_tables();
    /// Logs the tables' lines and adds their translations, as reload_translations does.
    void add_tables(const Tables& tables);

    /// "\n" becomes a line break, then "\t" a tab; every other backslash stays as it is.
    static std::string unescape(std::string text);

private:
    eng::Translation& _catalogue;
};

}  // namespace game
