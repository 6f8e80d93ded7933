#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/dictionary.h"
#include "game/items/item_type.h"
#include "game/items/stat_block.h"
#include "game/items/stat_duration.h"
#include "game/items/stat_epoch.h"
#include "game/items/stat_id.h"
#include "game/items/stat_modifier.h"

namespace game {

class ItemRule;
class StatModifierRegistry;

/// The one record type for everything the player can own: balls, pegs, relics and buckets.
///
/// It serves twice. A definition is loaded and cached by the catalogue and never changed during
/// play. An owned item is a `clone_item` of its definition made for one run, with its own
/// instance id, stat block, imperishable charges and one state dictionary per rule; the run owns
/// it through `std::shared_ptr` and everything else finds it again by `id()`. `clone_runtime_item`
/// makes a faithful duplicate (same id) for the round-retry snapshot.
///
/// Items own no board actors; the board sets and clears the plain links the kinds keep.
class Item : public std::enable_shared_from_this<Item> {
public:
    enum class Rarity {
        COMMON = 0,
        RARE = 1,
        UNCOMMON = 1,
        EPIC = 2,
        MYTHIC = 3,
        GOD = 3,
    };

    enum class Tag {
        MONEY = 0,
        SPORTS = 1,
        BILLIARD = 2,
        FOOD = 3,
        MINE = 4,
        SPACE = 5,
        ANIMAL = 6,
        SATANIC = 7,
        TOOL = 8,
        GEM = 9,
        BOMB = 10,
    };
    static constexpr int TAG_COUNT = 11;

    /// The member name in lower case ("money"); "" for a value outside the enum.
    static const char* tag_name(Tag tag);
    /// A tag named by its number written as text ("0") or its lower-case member name ("money").
    static std::optional<Tag> tag_from_text(std::string_view text);

    Item();
    virtual ~Item();
    Item& operator=(const Item&) = delete;

    // ---- Authored fields (set by the definition; carried by both clones) ----
    /// Also the translation key of the shown name and the source of the generated id.
    std::string display_name = "Item";
    std::string description_key;
    /// Mirrored into the stat "shop_cost".
    double shop_cost = 0.0;
    /// Mirrored into the stat "multiplier".
    double multiplier_value = 1.0;
    int64_t level = 1;
    /// Mirrored into the stat "upgrade_cost".
    double upgrade_cost = 0.0;
    /// A peg counts each hit it takes, a ball each launch by the player.
    int64_t times_used = 0;
    Rarity rarity = Rarity::COMMON;
    std::vector<Tag> tags;
    ItemType::Type item_type = ItemType::Type::ANY;
    /// The stored id behind `id()`; assigned lazily, hence mutable.
    mutable std::string item_instance_id;
    /// Dotted catalogue id of the definition ("ball.standard").
    std::string catalog_id;
    bool unique = false;
    std::vector<std::string> keyword_ids;
    std::vector<std::string> behavior_keyword_ids;
    bool sellable = true;
    bool removable_from_board = true;
    /// Board effects worth warming at the round's load when the run holds this item: the ones
    /// its rules play that are too heavy to build at the first hit.
    std::vector<std::string> prewarm_vfx_ids;
    /// The score popup draws the multipliers this item adds in the critical style.
    bool crit_styled_multipliers = false;
    /// Base values and local modifiers; made on first need (`ensure_stat_block`).
    std::shared_ptr<StatBlock> stat_block;
    int64_t initial_imperishable_charges = 0;
    /// The item's rules by index; entries may be null and keep their index.
    std::vector<std::shared_ptr<ItemRule>> rules;

    // ---- Runtime fields (never authored; `clone_item` starts them at their defaults) ----
    /// One persistent state dictionary per rule index.
    std::vector<eng::Dictionary> rule_state;
    int64_t imperishable_charges = 0;
    bool initial_runtime_values_applied = false;
    /// The price paid in the shop; -1 when the item was not bought.
    double shop_purchase_price = -1.0;

    // ---- Identity ----
    /// The instance id. Reading it while `item_instance_id` is empty assigns one for good: the
    /// snake-cased display name, "_", and the next value of the process-wide counter.
    const std::string& id() const;
    /// Moves the process-wide counter past the numeric suffix of `restored_id` ("standard_ball_12"
    /// -> the next new id ends in 13 or more), so ids written by an earlier process are never
    /// handed out again. The save service calls it for every id it restores; ids without a
    /// numeric suffix change nothing.
    /// Suffixes above MAX_ID_NUMBER (only a damaged or forged save has them) leave the counter
    /// unchanged with a warning, so counting on from them can never overflow.
    static void ensure_id_counter_above(std::string_view restored_id);
    /// A million items a second for thirty years stays below it.
    static constexpr int64_t MAX_ID_NUMBER = 1'000'000'000'000'000;
    /// The number the next generated id will end in.
    static int64_t next_id_number();
    /// "Standard Ball" -> "standard_ball", "HTTPServer2" -> "http_server_2".
    static std::string to_snake_case(std::string_view text);

    // ---- Copies ----
    /// A fresh owned item of the same kind: the authored fields (rules copied one by one), no id,
    /// price -1, a block with the base values only, the initial charges, empty rule state.
    std::shared_ptr<Item> clone_item();
    /// A faithful duplicate of an owned item: same id, modifiers, rule state (deep), charges and
    /// price, plus the kind's counters (no actor or board links).
    std::shared_ptr<Item> clone_runtime_item();
    /// Runs once per item: gives `initial_imperishable_charges` (not below 0) unless charges are held.
    void apply_initial_runtime_values();

    // ---- Stats ----
    /// The block (made when missing) with the item's fields written into its base values.
    StatBlock& ensure_stat_block() {
        // Inline with the kind's one sync call: every stat read comes through here.
        if (!stat_block) {
            _make_stat_block();
        }
        _sync_base_stats_to_block(*stat_block);
        return *stat_block;
    }
    /// The effective stat through the resolver: base value (else `fallback`), own modifiers, then
    /// the registry's matching ones when a registry is given. A peg has no "score": `fallback`.
    double get_stat_value(std::string_view stat, const StatModifierRegistry* registry = nullptr,
                          double fallback = 0.0) {
        // Inline so that a name known where it is read (StatId::SCORE) turns into its key there.
        return _stat_value(stat_key_of(stat), stat, registry, fallback);
    }
    /// The same for a listed stat (not StatKey::OTHER), without reading its name.
    double get_stat_value(StatKey stat, const StatModifierRegistry* registry = nullptr,
                          double fallback = 0.0) {
        return _stat_value(stat, stat_key_name(stat), registry, fallback);
    }
    /// The effective "multiplier", `multiplier_value` as default.
    double get_multiplier_value(const StatModifierRegistry* registry = nullptr);
    /// Adds `amount` to the keyed "flat_add" modifier (made at 0 when new), one stack more.
    virtual StatModifierRef add_stat_flat(const std::string& stat, double amount, const std::string& key,
                                          const std::string& duration = StatDuration::RUN,
                                          const Item* source_item = nullptr, int64_t rule_index = -1);
    /// Multiplies the keyed "multiply" modifier (made at 1 when new).
    virtual StatModifierRef multiply_stat(const std::string& stat, double factor, const std::string& key,
                                          const std::string& duration = StatDuration::RUN,
                                          const Item* source_item = nullptr, int64_t rule_index = -1);
    /// Sets the keyed modifier's operation, value and duration outright.
    virtual StatModifierRef set_stat_modifier_value(const std::string& stat, const std::string& operation,
                                                    double value, const std::string& key,
                                                    const std::string& duration = StatDuration::RUN,
                                                    const Item* source_item = nullptr,
                                                    int64_t rule_index = -1);

    // ---- Imperishable charges (each blocks one destroy) ----
    /// Adds `count` when above 0; returns the charges held.
    int64_t add_imperishable_charges(int64_t count);
    bool has_imperishable_charges() const { return imperishable_charges > 0; }
    /// Takes one charge; false when none is left.
    bool consume_imperishable_charge();

    // ---- Tags ----
    bool has_tag(Tag tag) const {
        // Read in place: the auras of a board ask it of the hit peg's item on every hit.
        for (const Tag held : tags) {
            if (held == tag) {
                return true;
            }
        }
        return false;
    }
    /// A tag named by number text or lower-case name (stat modifier scopes).
    bool has_tag_named(std::string_view text) const;

    // ---- Hooks and rule state ----
    /// Called by the board at each round start for equipped balls; no effect in the base.
    virtual void on_round_start() {}
    /// Far more than any item has rules; an index past it is a caller's fault, not a reason to
    /// allocate without bound.
    static constexpr int64_t MAX_RULE_STATE_SLOTS = 1024;
    /// Rule `rule_index`'s persistent state, appending empty slots up to it. The reference is valid
    /// until the next call that adds slots. A negative index, or one from MAX_RULE_STATE_SLOTS on,
    /// logs a warning and gets a scratch dictionary that is not kept.
    eng::Dictionary& ensure_state_slot(int64_t rule_index);

protected:
    /// Copies every field; the clone operations then reset or copy what they need.
    Item(const Item&) = default;

    /// False for a kind without a "score" stat (pegs): reads of it give their fallback.
    bool _has_score_stat = true;

    /// A copy of this object of the same kind (copy constructor).
    virtual std::shared_ptr<Item> _duplicate() const;
    /// Writes the item's fields into the block's base values; kinds add theirs after
    /// `_sync_item_fields`.
    virtual void _sync_base_stats_to_block(StatBlock& block) { _sync_item_fields(block); }
    /// The fields every kind has, written into the block (inline in the kinds' syncs).
    void _sync_item_fields(StatBlock& block) {
        _sync_field(block, 0, StatKey::MULTIPLIER, multiplier_value);
        _sync_field(block, 1, StatKey::SHOP_COST, shop_cost);
        _sync_field(block, 2, StatKey::UPGRADE_COST, upgrade_cost);
    }
    /// Slots past the shared fields, for a kind's own.
    static constexpr size_t KIND_FIELD_SLOT = 3;
    static constexpr size_t FIELD_SLOTS = 5;
    /// Writes one field into the block and remembers what it wrote in `slot`; a changed value tells
    /// the kept reads of its stat.
    void _sync_field(StatBlock& block, size_t slot, StatKey key, double value) {
        const uint64_t bits = std::bit_cast<uint64_t>(value);
        if (bits != _synced_field_bits[slot]) {
            _synced_field_bits[slot] = bits;
            StatEpoch::touch(key);
        }
        block.set_field_value(key, value);
    }
    /// True when `value` is what the last sync wrote in `slot`.
    bool _field_as_synced(size_t slot, double value) const {
        return std::bit_cast<uint64_t>(value) == _synced_field_bits[slot];
    }
    /// True when a sync now would write what the last one wrote, so a kept value may skip it; a kind
    /// whose fields are not all plain members says false, and its reads are never kept.
    virtual bool _fields_as_synced() const { return _item_fields_as_synced(); }
    bool _item_fields_as_synced() const {
        return _field_as_synced(0, multiplier_value) && _field_as_synced(1, shop_cost) &&
               _field_as_synced(2, upgrade_cost);
    }
    /// Puts the kind's runtime fields back to their defaults (after a copy of every field).
    virtual void _reset_runtime_fields();
    /// Copies the kind's runtime fields that a runtime duplicate keeps, from `source` (same kind).
    virtual void _copy_runtime_fields(const Item& source);

private:
    /// A stat's last read, with what it was read under; `shared` 0 keeps nothing.
    struct KeptStat {
        uint64_t shared = 0;
        uint64_t own = 0;
        const StatBlock* block = nullptr;
        const StatModifierRegistry* registry = nullptr;
        uint64_t fallback_bits = 0;
        double value = 0.0;
    };
    /// Never carried into a copy: the copy reads through a block of its own.
    struct KeptStats {
        std::array<KeptStat, STAT_KEY_COUNT> of{};
        KeptStats() = default;
        KeptStats(const KeptStats& /*other*/) {}
        KeptStats& operator=(const KeptStats& /*other*/) {
            of = {};
            return *this;
        }
        ~KeptStats() = default;
    };

    void _make_stat_block();
    double _resolve_and_keep(StatKey key, std::string_view stat, const StatModifierRegistry* registry,
                             double fallback);
    /// Inline: every hit reads the same few stats of the same ball and peg, and a kept read is a
    /// few compares, cheaper than the call it would otherwise be.
    double _stat_value(StatKey key, std::string_view stat, const StatModifierRegistry* registry,
                       double fallback) {
        if (key == StatKey::SCORE && !_has_score_stat) {
            return fallback;
        }
        // The last value stands while nothing it was read from has been written since, and the
        // sync it would start with would write what the block already holds.
        const KeptStat& kept = _kept.of[static_cast<size_t>(key)];
        if (kept.shared == StatEpoch::shared() && kept.own == StatEpoch::of(key) &&
            kept.registry == registry && kept.block == stat_block.get() &&
            kept.fallback_bits == std::bit_cast<uint64_t>(fallback) && _fields_as_synced()) {
            return kept.value;
        }
        return _resolve_and_keep(key, stat, registry, fallback);
    }
    /// The field copy both clones start from: authored fields, rules copied, runtime at defaults.
    std::shared_ptr<Item> _copy_authored();

    eng::Dictionary _scratch_state;
    /// What the last sync wrote of each field, as bits (so -0 and NaN compare as written).
    std::array<uint64_t, FIELD_SLOTS> _synced_field_bits{};
    KeptStats _kept;
};

using ItemRef = std::shared_ptr<Item>;

}  // namespace game
