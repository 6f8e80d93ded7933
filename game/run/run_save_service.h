#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/dictionary.h"
#include "engine/core/variant.h"
#include "game/items/item.h"

namespace game {

class GameState;
class ItemsDatabase;
class RunState;
class ShopSession;

/// The one autosave of the run in progress, "saves/autosave_current_run.json" in the user data
/// folder: JSON indented by tabs at schema version 4. Older versions (1 to 3) are brought up to
/// date on load by one migration per version step. The game state writes it at its save points,
/// the home screen asks whether it exists, the in-run root rebuilds the whole GameState from it,
/// and a failed round deletes it.
///
/// Writes are atomic (temporary file, flush, rename), so a crash mid-write keeps the previous
/// save; the background file writer does them off the frame, and every read here waits for it.
/// Reads and writes go through PlainFile with one cap, MAX_SAVE_BYTES: a save the reader would
/// refuse is never written, and the last good one stays.
///
/// A file that exists but cannot be used is refused with one error line naming the file and why,
/// and moved aside to "<path>.corrupt" before the next save can replace it; Continue is then no
/// longer offered. Refused are: anything but a regular file, a file over the cap or unreadable,
/// text that is not a JSON object, an empty object, a missing, foreign or fractional
/// "schema_version" (or an old number on a payload of this version), a version that cannot be
/// migrated, and a run that could never play: a field it cannot do without of the wrong type, out of
/// range or missing (run_state and items, the ball slots, the level and round, the cash, the
/// equipped ids, each of which must name an item of the save), no ball slot, no owned ball.
/// Every other field is checked field by field against its type and range (SaveFieldReader): a
/// wrong one gets one line naming the field and the value and loads as its default or clamped, and
/// keys the schema does not know are named too. Every container read has a bound, so loading is
/// linear in the size of the file and what it loads saves again within the cap. Owned by
/// GameState; stateless apart from that.
class RunSaveService {
public:
    static constexpr int64_t SCHEMA_VERSION = 4;
    static constexpr const char* SAVES_DIR = "saves";
    static constexpr const char* SAVE_PATH = "saves/autosave_current_run.json";
    static constexpr const char* TWO_DOLLAR_STORE_CATALOG_ID = "peg.two_dollar_store";
    /// A late run's save is well below 1 MB; anything this large is not ours, and reading it would
    /// stall the home screen.
    static constexpr uint64_t MAX_SAVE_BYTES = 16ull * 1024 * 1024;
    /// Every whole number read from a save is clamped to +-this before it is used, so counting on
    /// from a saved count can never overflow.
    static constexpr int64_t MAX_SAVED_NUMBER = 1'000'000'000'000'000;
    /// Bounds of what a load takes from a file, far above any run (a late run owns about sixty
    /// items and a few hundred modifiers) and low enough that what is loaded saves again within
    /// MAX_SAVE_BYTES: the items owned; each list (equipped ids, deck piles, layout, offers,
    /// results); each map (counters, seen items, states, base values); the modifiers of the whole
    /// save, run-wide, rule value and item-local together.
    static constexpr size_t MAX_SAVED_ITEMS = 1024;
    static constexpr size_t MAX_SAVED_LIST = 1024;
    static constexpr size_t MAX_SAVED_MAP_ENTRIES = 4096;
    static constexpr size_t MAX_SAVED_MODIFIERS = 8192;
    /// The free-form states (gameplay states, items' rule state slots) of the whole save, as
    /// written: a late run holds a few kilobytes.
    static constexpr size_t MAX_SAVED_FREE_FORM_BYTES = 2 * 1024 * 1024;

    /// Saved by name in "save_point".
    enum class SavePoint {
        START_BALL_ROLL,
        BOARD_READY,
        REWARD_CHOICES,
        SHOP_ENTER,
        SHOP_MUTATION,
    };
    static const char* save_point_name(SavePoint save_point);

    /// One migration step: a payload of version N in, one of a later version out (anything that
    /// is not a Dictionary counts as a failure).
    using Migration = eng::Variant (*)(const eng::Dictionary& payload);
    using MigrationTable = std::map<int64_t, Migration>;
    /// {1: 1->2, 2: 2->3, 3: 3->4}.
    static const MigrationTable& save_migrations();

    /// Merges the run into the collection, then writes the autosave. Nothing without a game
    /// state or run state; a failed write logs a warning and play goes on.
    void save(GameState* game_state, SavePoint save_point);
    /// The whole file's object.
    eng::Dictionary make_save_payload(const GameState& game_state, SavePoint save_point) const;
    /// True when the autosave is a regular file. Something else at its path (a folder) is logged
    /// and moved aside, and counts as no save.
    bool has_save() const;
    /// The migrated payload, or an empty one when there is no usable save (the file is then moved
    /// aside, with one error line).
    eng::Dictionary load_save_payload();
    /// A game state rebuilt from the payload; null when it cannot be migrated or the run could
    /// never play (one error line: "unusable save file: <reason>"). Touches no file.
    std::shared_ptr<GameState> restore_game_state(const eng::Dictionary& payload);
    /// Continue: the saved run, or null when there is none or it cannot be used; an unusable file
    /// is moved aside so that Continue is no longer offered.
    std::shared_ptr<GameState> load_game_state();
    void delete_save();

    /// Brings a payload to SCHEMA_VERSION through `table`; empty on failure (logged). The version
    /// must be a whole number from 1 to SCHEMA_VERSION that fits the payload's fields.
    static eng::Dictionary migrate_payload(const eng::Dictionary& payload,
                                           const MigrationTable& table = save_migrations());

    /// The file's full path in the user data folder.
    static std::string file_path();

    // ---- records (also used by tests and tools) --------------------------------------------
    static eng::Dictionary item_to_dictionary(Item& item, const RunState* run_state);
    /// A clone of the template of the entry's "catalog_id" with the saved values applied; null
    /// when the entry names no template. Never reads out of range.
    static ItemRef item_from_dictionary(const eng::Dictionary& data, const ItemsDatabase& database);
    static eng::Dictionary run_state_to_dictionary(const RunState& run_state);
    /// Fills every field of the run state record (not the items or the layout) into `run_state`.
    static void fill_run_state(RunState& run_state, const eng::Dictionary& data);

private:
    static eng::Dictionary _shop_to_dictionary(const ShopSession& shop, const RunState* run_state);
    /// The file's payload as it was written (not migrated); empty when there is none or it is
    /// refused (kept aside, with one error line).
    eng::Dictionary _read_payload();
    /// Why the payload's "schema_version" cannot be used ("" when it can), and the version.
    static std::string _version_fault(const eng::Dictionary& payload, int64_t& version);
    /// migrate_payload without logging: the reason goes to `fault`.
    static eng::Dictionary _migrate(const eng::Dictionary& payload, const MigrationTable& table,
                                    std::string* fault);
    /// restore_game_state without logging the refusal: its line goes to `refusal`.
    static std::shared_ptr<GameState> _restore(const eng::Dictionary& payload, std::string* refusal);
};

}  // namespace game
