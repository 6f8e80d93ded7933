#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/dictionary.h"

namespace game {

class RunState;

/// The catalogue ids the player has discovered, kept in "collection_progress.cfg" (section
/// "discovered", each id a key set to true) in the user data folder. Static, with one
/// process-wide cache loaded at first use and never reloaded: the board records single
/// discoveries, the autosave and the collection screen merge whole runs. Main thread only.
///
/// Nothing is written while the process runs without a display (`set_headless`); the cache
/// still grows. A file that is refused (not a regular file, over MAX_FILE_BYTES, unreadable, nested
/// too deep) or does not parse is moved aside by ConfigFile with one line, and the collection starts
/// empty.
class CollectionProgressService {
public:
    static constexpr const char* SAVE_PATH = "collection_progress.cfg";
    static constexpr const char* SECTION_DISCOVERED = "discovered";
    /// A few kilobytes for every item of the game; the cap of the file's reader and writer alike.
    static constexpr uint64_t MAX_FILE_BYTES = 1024 * 1024;

    CollectionProgressService() = delete;

    /// Adds the run's seen permanent items (count above 0) and every owned item's catalogue id;
    /// saves once when anything was new. Returns a copy of the discovered set (id -> true).
    /// Runs during test scenarios too.
    static eng::Dictionary merge_run_discoveries(const RunState& run_state);
    /// A copy of the stored set (id -> true), adding nothing: for a screen that shows the
    /// collection outside any real run.
    static eng::Dictionary stored_discoveries();
    /// Adds one id and saves when it was new; "" changes nothing. Does nothing while a test
    /// scenario is active.
    static void record_discovery(std::string_view catalog_id);

    /// The application tells the store whether it runs without a display (no file is written then).
    static void set_headless(bool headless);
    static bool is_headless();
    /// Test hook: forgets the cache so the next use loads the file again.
    static void reset_cache();

private:
    static void _ensure_loaded();
    /// True when the id was new.
    static bool _add(std::string_view catalog_id);
    static void _save();
};

}  // namespace game
