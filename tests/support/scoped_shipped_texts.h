#pragma once

#include <string>

#include "engine/core/paths.h"
#include "engine/core/translation.h"
#include "game/flow/csv_translation_loader.h"

namespace test {

/// The shipped translation tables in the process catalogue for the life of the object, in the
/// locale asked for ("en" by default), so a test reads what a player reads. Afterwards the
/// catalogue is emptied and the locale put back, so later tests see bare keys again; the content
/// folder setting is left as it was found.
class ScopedShippedTexts {
public:
    explicit ScopedShippedTexts(const std::string& locale = "en") {
        eng::Translation& catalogue = eng::Translation::instance();
        _previous_locale = catalogue.get_locale();
        const std::string previous_content = eng::Paths::content_dir();
        catalogue.clear();
        eng::Paths::set_content_dir(std::string(BRIMWOLD_SOURCE_DIR) + "/content");
        game::CsvTranslationLoader(catalogue).reload_translations();
        eng::Paths::set_content_dir(previous_content);
        catalogue.set_locale(locale);
    }
    ~ScopedShippedTexts() {
        eng::Translation& catalogue = eng::Translation::instance();
        catalogue.clear();
        catalogue.set_locale(_previous_locale);
    }
    ScopedShippedTexts(const ScopedShippedTexts&) = delete;
    ScopedShippedTexts& operator=(const ScopedShippedTexts&) = delete;

    void set_locale(const std::string& locale) { eng::Translation::instance().set_locale(locale); }

private:
    std::string _previous_locale;
};

}  // namespace test
