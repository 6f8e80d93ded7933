#pragma once

#include <array>
#include <string>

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

    /// "\n" becomes a line break, then "\t" a tab; every other backslash stays as it is.
    static std::string unescape(std::string text);

private:
    eng::Translation& _catalogue;
};

}  // namespace game
