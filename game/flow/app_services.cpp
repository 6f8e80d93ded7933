#include "game/flow/app_services.h"

#include "engine/core/translation.h"
#include "game/flow/csv_translation_loader.h"
#include "game/flow/test_logger.h"

namespace game {

void AppServices::start(const std::vector<std::string>& args) {
    // The logger comes first so that anything logged while the tables load is already captured.
    TestLogger::instance().init_from_environment(args);
    CsvTranslationLoader loader(eng::Translation::instance());
    loader.reload_translations();
}

}  // namespace game
