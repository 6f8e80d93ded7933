#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/dictionary.h"
#include "engine/core/rng.h"
#include "game/items/item.h"
#include "game/items/item_template_source.h"
#include "game/run/item_manifest_entry.h"

namespace game {

class BallItem;
class GameplayBoard;
class ItemRule;
class PegItem;
class RelicItem;
class RuleFactory;
class RuleRegistry;
class RunState;

/// The item catalogue and the view of one run's owned items.
///
/// The manifest, the loaded definitions (by path), the offer-pool membership and the random
/// pools belong to the process: every instance shares them, and they are filled once and never
/// reloaded (a failed manifest or definition load is retried on the next call). An instance only
/// adds the run state its queries read and `add_item` writes; GameState makes one per run, per
/// retry and per restore, and never owns the run state through it.
///
/// Definitions handed out by the template lookups are shared and must never be changed or
/// owned: callers clone them (`clone_item`).
class ItemsDatabase : public ItemTemplateSource {
public:
    static constexpr const char* MANIFEST_PATH = "items/_generated/items_manifest.json";
    static constexpr const char* OFFER_POOL_CONFIG_PATH =
        "items/_shared/offer_pool/config/default_offer_pool_config.json";

    /// `run_state` may be null (catalogue-only use); it is not owned. Loads the manifest if needed.
    explicit ItemsDatabase(RunState* run_state);

    RunState* run_state = nullptr;

    // ---- process-wide -------------------------------------------------------------------------

    static void prewarm_templates();
    /// True when the manifest was read, lists at least one item, none of its entries leaves the
    /// content folder and every listed item file loads as the item the manifest says; a run can
    /// start only then. Loads every definition; each fault is logged once, naming the entry.
    static bool catalogue_ready();
    static void prewarm_startup_random_pools();
    static const std::vector<ItemManifestEntry>& get_ball_entries();
    static const std::vector<ItemManifestEntry>& get_peg_entries();
    static const std::vector<ItemManifestEntry>& get_relic_entries();
    static const std::vector<ItemManifestEntry>& get_bucket_entries();
    /// Null when no entry has the id. The pointer stays valid until the process caches reset.
    static const ItemManifestEntry* get_entry_by_catalog_id(std::string_view catalog_id);
    /// The shared definition, loaded on first use; null when it cannot be loaded.
    static ItemRef load_entry(const ItemManifestEntry& entry);
    static bool is_template_cached(const std::string& path);
    /// Whether the catalogue id belongs to the shop or the reward pool.
    static bool has_pool_membership(const std::string& catalog_id);
    /// "*" for none; else the decimal numbers, sorted as texts and joined by ",".
    static std::string rarity_key(const std::vector<Item::Rarity>& rarities);

    /// The rule kinds item definitions are built with. It starts with the framework, keyword and
    /// bucket value kinds; start-up code registers every other rule family into it
    /// (`register_*_rules`) before the first definition loads; definitions loaded earlier keep
    /// the rules that were known then.
    static RuleFactory& rule_factory();
    /// An item file is a few kilobytes; anything this large is not one.
    static constexpr uint64_t MAX_DEFINITION_BYTES = 1024 * 1024;
    /// Reads one definition file (content-relative path); null with one log line on failure.
    static ItemRef load_definition(const std::string& content_relative_path);
    /// The same without a line: null with `fault` saying why (no such file, not a regular file,
    /// not valid JSON, no known kind, a rule that cannot be read as written, ...).
    static ItemRef read_definition(const std::string& content_relative_path, std::string& fault);
    /// Builds an item from a definition record; null when its "kind" is unknown. `file` names
    /// the record in log lines. What is wrong with its rules is logged, or, with `rule_faults`,
    /// collected there ("rules[1].class: unknown rule class \"X\"") and not logged.
    static ItemRef make_definition(const eng::Dictionary& data, const std::string& file = "",
                                   std::vector<std::string>* rule_faults = nullptr);
    /// The manifest line of a definition record stored at `path`.
    static ItemManifestEntry make_manifest_entry(const eng::Dictionary& data, const std::string& path);

    /// Forgets every process-wide cache (tests point the content folder elsewhere and start over).
    static void reset_process_caches();

    // ---- lookups ---------------------------------------------------------------------------

    ItemRef get_template_by_catalog_id(std::string_view catalog_id) const override;
    std::shared_ptr<BallItem> get_ball_template_by_catalog_id(std::string_view catalog_id) const;
    std::shared_ptr<PegItem> get_peg_template_by_catalog_id(std::string_view catalog_id) const;
    /// Every definition of the kind in manifest order; unloadable entries skipped. A new list on
    /// every call: for screens and prewarm, not per frame.
    std::vector<ItemRef> ball_templates() const;
    std::vector<ItemRef> peg_templates() const;
    std::vector<ItemRef> relic_templates() const;

    // ---- the run's items -------------------------------------------------------------------

    ItemRef get_item_by_id(std::string_view item_id) const;
    std::shared_ptr<BallItem> get_ball_by_id(std::string_view item_id) const;
    std::shared_ptr<PegItem> get_peg_by_id(std::string_view item_id) const;
    std::shared_ptr<RelicItem> get_relic_by_id(std::string_view item_id) const;
    std::vector<std::shared_ptr<BallItem>> get_equipped_balls() const;
    std::vector<std::shared_ptr<PegItem>> get_equipped_pegs() const;
    std::vector<std::shared_ptr<RelicItem>> get_equipped_relics() const;
    /// In item-pool order, the relics active in the bag that are not equipped.
    std::vector<std::shared_ptr<RelicItem>> get_active_bag_relics() const;
    /// The two lists above, one after the other, appended to `out`, whose storage is kept; the
    /// number of equipped ones among them. The run is read once for both.
    size_t append_equipped_then_bag_relics(std::vector<std::shared_ptr<RelicItem>>& out) const;
    /// The same on two calls only while the two lists above would be the same relics in the
    /// same order; 0 without a run state.
    uint64_t relics_stamp() const { return run_state != nullptr ? _relic_view().stamp : 0; }
    /// Whether `visit(const RelicItem&)` holds for a relic of get_equipped_relics or, after them,
    /// of get_active_bag_relics, in their orders; stops at the first. Builds neither list: the tag
    /// grants of relics are asked several times a hit.
    template <class Visit>
    bool any_equipped_or_bag_relic(Visit&& visit) const {
        using Target = std::remove_reference_t<Visit>;
        return _any_equipped_or_bag_relic(
            const_cast<void*>(static_cast<const void*>(&visit)), [](void* target, const RelicItem& relic) {
                return static_cast<bool>((*static_cast<Target*>(target))(relic));
            });
    }

    /// Adds a newly acquired item to the run: initial values, acquisition count, item pool,
    /// acquisition rules, then (with `auto_equip`) the automatic equip. Ignored for a null item
    /// or without a run state.
    void add_item(const ItemRef& item, bool auto_equip = true);
    /// The peg slots of `total_slots` from the centre outwards.
    static std::vector<int64_t> centre_out_slot_order(int64_t total_slots);

    /// A new clone of a random definition of the kind among those of `rarities` (any rarity for
    /// none) that belong to the shop or reward pool; null when that pool is empty. Draws one
    /// number from `rng`, or from the process-wide generator without one.
    ItemRef get_random_ball(const std::vector<Item::Rarity>& rarities = {}, eng::Rng* rng = nullptr) const;
    ItemRef get_random_peg(const std::vector<Item::Rarity>& rarities = {}, eng::Rng* rng = nullptr) const;
    /// The common-peg roll RunState::apply_starting_pegs asks for, drawing from its stream.
    /// Valid while this catalogue lives.
    std::function<ItemRef(eng::Rng&)> starting_peg_roll() const;

    // ---- rules -----------------------------------------------------------------------------

    /// A new registry holding the loadout's rules, in this order: global keyword rules, then each
    /// equipped ball, equipped peg (layout order), equipped relic (slot order) and relic active in
    /// the bag (pool order), each with its own rules by index and then its keyword rules. The run's
    /// rule value store receives the keyword passives. Regenerated rules are refreshed first.
    /// `board` may be null.
    std::shared_ptr<RuleRegistry> build_rule_registry(GameplayBoard* board = nullptr);
    /// Lets each equipped peg's rules rebuild the rules they derive from other items.
    void refresh_generated_rules(GameplayBoard* board = nullptr);
    /// One item's rules by index, then its keyword rules.
    static void setup_item_rules(RuleRegistry& registry, Item& item);

private:
    /// The run's equipped relics and the relics active in its bag, as last read. Every action on
    /// the board asks for them, some twice, and each read walks the whole pool: the answer is kept
    /// while the pool's stamp and the equipped list's are the ones it was read at (every change of
    /// either moves its stamp, and no stamp is handed out twice, so another run's lists never read
    /// the same). Each relic's bag switch is kept too, as a relic woken in the bag lends its rules
    /// at once.
    struct RelicView {
        struct Relic {
            size_t at = 0;
            RelicItem* relic = nullptr;
        };
        bool known = false;
        uint64_t pool_stamp = 0;
        uint64_t equipped_stamp = 0;
        /// `RelicItem::bag_switch_writes` as the view was read.
        uint64_t switch_writes = 0;
        /// Those of get_equipped_relics and get_active_bag_relics, by their place in the pool.
        std::vector<Relic> equipped;
        std::vector<Relic> bag;
        /// Taken anew, from one count for every catalogue, whenever the view is made again.
        uint64_t stamp = 0;
    };
    /// The view for the run as it stands; only with a run state.
    const RelicView& _relic_view() const;
    /// The view read again from the run. Out of line from the check in `_relic_view`, which is asked
    /// several times a hit and finds the view current nearly always: that check then saves and
    /// restores nothing for the walk.
    [[gnu::noinline]] const RelicView& _read_relic_view() const;
    bool _any_equipped_or_bag_relic(void* visit, bool (*call)(void*, const RelicItem&)) const;
    /// The walk of `_any_equipped_or_bag_relic` over a view with relics.
    [[gnu::noinline]] bool _visit_relics(const RelicView& view, void* visit,
                                         bool (*call)(void*, const RelicItem&)) const;
    static ItemRef _random_from_pool(bool balls, const std::vector<Item::Rarity>& rarities, eng::Rng* rng);

    mutable RelicView _relics;
};

}  // namespace game
