/*
 * Keeps the set of discovered catalogue ids, as a dictionary of id to true, in one process-wide
 * cache backed by a config file. The file is read on first use; after that the cache answers, and
 * a save rewrites the whole set from it. Code that adds ids must load first, since saving an
 * unloaded cache would replace the stored set with the new ids alone.
 */
#include "game/run/collection_progress_service.h"

#include "engine/core/array.h"
#include "engine/core/background_file_writer.h"
#include "engine/core/config_file.h"
#include "engine/core/paths.h"
#include "game/items/item.h"
#include "game/items/run_state.h"
#include "game/run/test_scenario_interface.h"

namespace game {

namespace {

struct Cache {
    bool loaded = false;
    bool headless = false;
    eng::Dictionary discovered;
};

Cache& cache() {
    static Cache instance;
    return instance;
}

}  // namespace

void CollectionProgressService::set_headless(bool headless) {
    cache().headless = headless;
}

bool CollectionProgressService::is_headless() {
    return cache().headless;
}

// Drops the discoveries without saving them and leaves the headless flag as it was; the next use
// reads the file again.
void CollectionProgressService::reset_cache() {
    cache().loaded = false;
    cache().discovered.clear();
}

void CollectionProgressService::_ensure_loaded() {
    Cache& state = cache();
    if (state.loaded) {
        return;
    }
    // Set first: a file that fails to load is not tried again on every discovery.
    state.loaded = true;
    const std::string path = eng::Paths::user_path(SAVE_PATH);
    // A save of this path may still be waiting in the background writer; without the flush the
    // load could see older content.
    eng::BackgroundFileWriter::flush(path);
    eng::ConfigFile file;
    if (!file.load_user_file(path, MAX_FILE_BYTES)) {
        return;
    }
    for (const std::string& key : file.get_section_keys(SECTION_DISCOVERED)) {
        const eng::Variant value = file.get_value(SECTION_DISCOVERED, key);
        // An entry that is false or not a bool is left out, so the next save drops it from the
        // file.
        if (value.is_bool() && value.as_bool()) {
            state.discovered.set(key, true);
        }
    }
}

eng::Dictionary CollectionProgressService::stored_discoveries() {
    _ensure_loaded();
    return cache().discovered;
}

bool CollectionProgressService::_add(std::string_view catalog_id) {
    if (catalog_id.empty()) {
        return false;
    }
    eng::Dictionary& discovered = cache().discovered;
    const eng::Variant key{catalog_id};
    if (discovered.has(key)) {
        return false;
    }
    discovered.set(key, true);
    return true;
}

void CollectionProgressService::_save() {
    // Discoveries still collect in the cache when headless; just the write is skipped.
    if (cache().headless) {
        return;
    }
    eng::ConfigFile file;
    for (const auto& [key, value] : cache().discovered) {
        file.set_value(SECTION_DISCOVERED, key.as_string(), true);
    }
    // Written by the file writer, off the frame. A failed write is not worth interrupting play
    // for: the cache keeps the discoveries and the next new one tries again.
    const std::string path = eng::Paths::user_path(SAVE_PATH);
    eng::BackgroundFileWriter::write_user_file(path, file.to_text(), MAX_FILE_BYTES,
                                               "CollectionProgressService",
                                               "failed to write collection progress file: " + path);
}

eng::Dictionary CollectionProgressService::merge_run_discoveries(const RunState& run_state) {
    _ensure_loaded();
    bool changed = false;
    for (const auto& [key, count] : run_state.seen_permanent_item_counts) {
        if (count.as_int() > 0) {
            // _add stands before the || so that it runs for later ids too; the other way round,
            // the first new id would stop the rest from being added.
            changed = _add(key.as_string()) || changed;
        }
    }
    for (const auto& item : run_state.item_pool) {
        if (item) {
            changed = _add(item->catalog_id) || changed;
        }
    }
    if (changed) {
        _save();
    }
    return cache().discovered.deep_copy();
}

void CollectionProgressService::record_discovery(std::string_view catalog_id) {
    // An active scenario returns before the cache is touched, so its items change neither memory
    // nor file.
    if (TestScenarioInterface::is_scenario_active()) {
        return;
    }
    _ensure_loaded();
    if (_add(catalog_id)) {
        _save();
    }
}

}  // namespace game
