#include "game/flow/app_services.h"

#include "engine/core/translation.h"
#include "game/flow/csv_translation_loader.h"
#include "game/core/test_logger.h"
#include "game/items/keywords/keyword_registry.h"
#include "game/run/collection_progress_service.h"
#include "game/run/items_database.h"

namespace game {

void AppServices::start(const std::vector<std::string>& args, bool headless) {
    // The logger comes first so that anything logged while the tables load is already captured.
    TestLogger::instance().init_from_environment(args);
    CsvTranslationLoader loader(eng::Translation::instance());
    loader.reload_translations();
    // Keyword rules are made by the same factory as the items' own rules, so every registered
    // family is available to them.
    KeywordRegistry::set_rule_factory(&ItemsDatabase::rule_factory());
    // Runs without a display (tests, scenarios, the headless demo) never write the collection.
    CollectionProgressService::set_headless(headless);
}

}  // namespace game
