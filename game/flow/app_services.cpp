#include "game/flow/app_services.h"

#include <chrono>
#include <optional>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/translation.h"
#include "game/core/test_logger.h"
#include "game/flow/csv_translation_loader.h"
#include "game/run/collection_progress_service.h"
#include "game/run/items_database.h"
#include "game/run/run_save_service.h"
#include "game/run/side_work.h"

namespace game {

namespace {

// The translation tables read beside the catalogue check, waiting for start() to add them.
std::optional<CsvTranslationLoader::Tables>& kept_tables() {
    static std::optional<CsvTranslationLoader::Tables> tables;
    return tables;
}

}  // namespace

bool AppServices::start(const std::vector<std::string>& args, bool headless) {
    // The logger comes first so that anything logged while the tables load is already captured.
    TestLogger::instance().init_from_environment(args);
    // Only what a killed write left: another instance on the same folder may be writing right now,
    // and its temporary file is newer than this start or still locked.
    const auto started_at = std::chrono::system_clock::now();
    for (const std::string& dir :
         {eng::Paths::user_dir(), eng::Paths::user_path(RunSaveService::SAVES_DIR)}) {
        eng::Files::remove_stale_temporaries(dir, started_at);
    }
    // Runs without a display (tests, scenarios, the headless demo) never write the collection.
    CollectionProgressService::set_headless(headless);
    if (!check_content()) {
        return false;
    }
    CsvTranslationLoader loader(eng::Translation::instance());
    std::optional<CsvTranslationLoader::Tables>& kept = kept_tables();
    if (kept && kept->content_dir == eng::Paths::content_dir()) {
        loader.add_tables(*kept);
    } else {
        loader.reload_translations();
    }
    kept.reset();
    return true;
}

bool AppServices::check_content() {
    const std::string& content = eng::Paths::content_dir();
    if (!eng::Files::is_dir(content)) {
        // One line for the cause, rather than one for each table and item that is not there.
        eng::Log::error("AppServices", "content folder not found: " + eng::Log::printable(content));
        return false;
    }
    // Every definition that loaded stays cached, so asking again costs a lookup per item.
    if (kept_tables()) {
        return ItemsDatabase::catalogue_ready();
    }
    // The start adds the translation tables next; they share nothing with the catalogue, so they
    // are read on another thread meanwhile. Their lines are logged when they are added.
    bool ready = false;
    CsvTranslationLoader::Tables tables;
    SideWork::beside([&ready] { ready = ItemsDatabase::catalogue_ready(); },
                     [&tables] { tables = CsvTranslationLoader::read_tables(); });
    kept_tables() = std::move(tables);
    return ready;
}

}  // namespace game
