/*
 * Turns a running game into a JSON save and back, upgrading older saves on the way. Writing
 * collects the live state into one payload and hands its text to the background writer. Reading
 * parses the file, runs the version steps and fills a fresh state in a fixed order: run state,
 * items, equipped lists, peg layout, shop, roll results. One field reader and one set of budgets
 * serve a whole restore. Damage found before the GameState is made refuses the save, while lesser
 * faults cost just the piece they touch.
 */
#include "game/run/run_save_service.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "engine/core/array.h"
#include "engine/core/background_file_writer.h"
#include "engine/core/clock.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/plain_file.h"
#include "game/core/score_value.h"
#include "game/items/ball_item.h"
#include "game/items/bucket_deck.h"
#include "game/items/bucket_item.h"
#include "game/items/gameplay_state_store.h"
#include "game/items/item_type.h"
#include "game/items/peg_item.h"
#include "game/items/rule_value_modifier.h"
#include "game/items/rule_value_store.h"
#include "game/items/run_state.h"
#include "game/items/stat_block.h"
#include "game/items/stat_id.h"
#include "game/items/stat_modifier.h"
#include "game/items/stat_modifier_registry.h"
#include "game/run/collection_progress_service.h"
#include "game/run/game_state.h"
#include "game/run/items_database.h"
#include "game/run/progression.h"
#include "game/run/save_field_reader.h"
#include "game/run/save_migrations/save_migration_0001_to_0002.h"
#include "game/run/save_migrations/save_migration_0002_to_0003.h"
#include "game/run/save_migrations/save_migration_0003_to_0004.h"
#include "game/run/shop_session.h"

namespace game {

namespace {

constexpr const char* REPORTER = "RunSaveService";
// Passed along with each refused file as the consequence for the player, so the same wording
// serves the size, parse, version and damage refusals.
constexpr const char* NEW_RUN = "a new run starts";

using Need = SaveFieldReader::Need;
// Marks the fields a run cannot do without. The restore asks the reader for its damage state at
// two points and gives up there; fields read without this mark have a fallback the run can go on
// with.
constexpr Need ESSENTIAL = Need::ESSENTIAL;
// Used as a bound on both sides, -MAX_NUMBER to MAX_NUMBER, for counters that have no tighter
// limit of their own.
constexpr int64_t MAX_NUMBER = RunSaveService::MAX_SAVED_NUMBER;
constexpr double MAX_REAL = ScoreValue::MAX_VALUE;
// Spending a price with a discount can leave a rounding error below zero; that is still no debt.
constexpr double MIN_CASH = -0.01;

// What one restore reads with: the field reader, and the modifiers still allowed in the whole save
// (their number bounds both the load and the size of the next save).
struct SaveLoad {
    SaveFieldReader& r;
    // Shared by global modifiers, rule value modifiers and the local modifiers of items, in the
    // order they are read: the run state first, then the item pool, then shop offers and roll
    // results. A crowded run state therefore leaves fewer for the items.
    size_t modifiers_left = RunSaveService::MAX_SAVED_MODIFIERS;
    // Counts bytes as the next save would write them, not as they were read. Gameplay states draw
    // on it first, then the rule state slots of the items.
    size_t free_form_left = RunSaveService::MAX_SAVED_FREE_FORM_BYTES;
    // Set at the first refusal, so a save with hundreds of oversized states is reported once.
    bool free_form_full = false;
};

eng::Array string_array(const std::vector<std::string>& values) {
    eng::Array result;
    result.reserve(values.size());
    for (const std::string& value : values) {
        result.push_back(value);
    }
    return result;
}

// Calls `read(name, value)` for each entry of the object under `key` whose name is usable, up to
// `limit` entries; the reader names the faults of those it leaves out.
template <class Read>
void each_entry(SaveFieldReader& r, const eng::Dictionary& data, std::string_view key, size_t limit,
                Read read) {
    const eng::Dictionary& source = r.object(data, key);
    // The scope lasts until the function returns, so a fault named inside `read` is reported under
    // this key, and scopes opened by the callback nest below it.
    SaveFieldReader::Scope scope(r, key);
    size_t left = r.bounded("", source.size(), limit);
    for (const auto& [name, value] : source) {
        // An entry with an unusable name still uses up one of the limit: with a limit of 3 and a
        // bad first name, two entries reach `read`. This bounds the work done, not just the number
        // of results.
        if (left-- == 0) {
            break;
        }
        // A text key is read in place; only another kind of key has its text form made.
        const std::string converted = name.is_string() ? std::string() : name.as_string();
        const std::string& text = name.is_string() ? name.str() : converted;
        if (r.usable_key(text)) {
            read(text, value);
        }
    }
}

// key -> whole number, as the run keeps its counters; entries of another type are left out.
eng::Dictionary int_map(SaveFieldReader& r, const eng::Dictionary& data, std::string_view key) {
    eng::Dictionary result;
    each_entry(r, data, key, RunSaveService::MAX_SAVED_MAP_ENTRIES,
               [&](const std::string& text, const eng::Variant& value) {
                   // The type is tested before the number is read because a wrong type must drop
                   // the entry. Reading it with a fallback would put a counter of 0 under a name
                   // the run never counted.
                   if (value.is_number()) {
                       result.set(text, r.integer_value(text, value, 0, -MAX_NUMBER, MAX_NUMBER));
                   } else {
                       r.fault(text, value, "not a number; left out");
                   }
               });
    return result;
}

// Calls `read(name, object)` for each entry of the object under `key` that is an object itself,
// up to `limit` entries; others are reported and skipped.
template <class Read>
void each_object(SaveFieldReader& r, const eng::Dictionary& data, std::string_view key, size_t limit,
                 Read read) {
    each_entry(r, data, key, limit, [&](const std::string& text, const eng::Variant& value) {
        if (!value.is_dictionary()) {
            r.fault(text, value, "not an object; skipped");
            return;
        }
        // Opened per entry, so faults in the fields of one object name that object. It closes
        // before the next entry is read.
        SaveFieldReader::Scope entry(r, text);
        read(text, value.as_dictionary());
    });
}

// ---- modifiers -----------------------------------------------------------------------------

eng::Dictionary stat_modifier_to_dictionary(const StatModifier& modifier) {
    // The keys set here have to match the list and the reads in stat_modifier_from_dictionary. A
    // new field goes in three places: this writer, the known key list and the read itself.
    eng::Dictionary data;
    data.set("key", modifier.key);
    data.set("stat_id", modifier.stat_id);
    data.set("operation", modifier.operation);
    data.set("value", modifier.value);
    data.set("stacks", modifier.stacks);
    data.set("duration", modifier.duration);
    data.set("source_item_id", modifier.source_item_id);
    data.set("source_catalog_id", modifier.source_catalog_id);
    data.set("source_rule_index", modifier.source_rule_index);
    data.set("target_scope", modifier.target_scope);
    data.set("target_item_id", modifier.target_item_id);
    return data;
}

/// The map key wins over the modifier's own "key": that is where the modifier lived.
StatModifierRef stat_modifier_from_dictionary(SaveFieldReader& r, const std::string& map_key,
                                              const eng::Dictionary& data) {
    // Lists the keys the writer produces. A key that is read below but absent from this list would
    // be treated as unknown in the game's own saves.
    r.unknown_keys(data, {"key", "stat_id", "operation", "value", "stacks", "duration", "source_item_id",
                          "source_catalog_id", "source_rule_index", "target_scope", "target_item_id"});
    auto modifier = std::make_shared<StatModifier>();
    modifier->key = map_key;
    // The result is dropped on purpose, since map_key already decides the key. The read still
    // passes the field through the reader like the others.
    r.text(data, "key");
    modifier->stat_id = r.text(data, "stat_id");
    modifier->set_operation(r.text(data, "operation", "flat_add"));
    modifier->set_value(r.real(data, "value", 0.0, -MAX_REAL, MAX_REAL));
    modifier->stacks = r.integer(data, "stacks", 0, -MAX_NUMBER, MAX_NUMBER);
    modifier->duration = r.text(data, "duration", "run");
    modifier->source_item_id = r.text(data, "source_item_id");
    modifier->source_catalog_id = r.text(data, "source_catalog_id");
    modifier->source_rule_index = r.integer(data, "source_rule_index", -1, -MAX_NUMBER, MAX_NUMBER);
    modifier->set_target_scope(r.text(data, "target_scope", "self"));
    modifier->set_target_item_id(r.text(data, "target_item_id"));
    return modifier;
}

// Counterpart of rule_value_modifier_from_dictionary; a field added to one has to be added to the
// other, and to the key list there.
eng::Dictionary rule_value_modifier_to_dictionary(const RuleValueModifier& modifier) {
    eng::Dictionary data;
    data.set("key", modifier.key);
    data.set("target_item_id", modifier.target_item_id);
    data.set("target_catalog_id", modifier.target_catalog_id);
    data.set("target_rule_id", modifier.target_rule_id);
    data.set("value_key", modifier.value_key);
    data.set("operation", modifier.operation);
    data.set("value", modifier.value);
    data.set("duration", modifier.duration);
    data.set("source_item_id", modifier.source_item_id);
    data.set("source_rule_id", modifier.source_rule_id);
    data.set("priority", modifier.priority);
    return data;
}

// As with stat modifiers, the key comes from the map and the saved "key" field is read without
// being used. A missing operation or duration falls back to a flat addition that lasts for the
// run, and a missing value to 0.
RuleValueModifierRef rule_value_modifier_from_dictionary(SaveFieldReader& r, const std::string& map_key,
                                                         const eng::Dictionary& data) {
    r.unknown_keys(data, {"key", "target_item_id", "target_catalog_id", "target_rule_id", "value_key",
                          "operation", "value", "duration", "source_item_id", "source_rule_id", "priority"});
    auto modifier = std::make_shared<RuleValueModifier>();
    modifier->key = map_key;
    r.text(data, "key");
    modifier->target_item_id = r.text(data, "target_item_id");
    modifier->target_catalog_id = r.text(data, "target_catalog_id");
    modifier->target_rule_id = r.text(data, "target_rule_id");
    modifier->value_key = r.text(data, "value_key");
    modifier->operation = r.text(data, "operation", RuleValueModifier::OP_FLAT_ADD);
    modifier->value = r.real(data, "value", 0.0, -MAX_REAL, MAX_REAL);
    modifier->duration = r.text(data, "duration", RuleValueModifier::DURATION_RUN);
    modifier->source_item_id = r.text(data, "source_item_id");
    modifier->source_rule_id = r.text(data, "source_rule_id");
    modifier->priority = r.integer(data, "priority", 0, -MAX_NUMBER, MAX_NUMBER);
    return modifier;
}

// The bytes `value` takes when the save writes it `depth` levels in (tab-indented), counted up to
// just past `limit`: free-form states are copied as they were read, and a compact text of many
// small values takes several times its size once indented.
size_t written_size(const eng::Variant& value, size_t depth, size_t limit);

// Starts at 2 for the braces. Example: {"a": 1} at depth 0 counts 2 + (0 + 5) + 3 for the quoted
// key + 1 for the value = 11, which is what a brace, newline, tab, "a", colon, space, 1, newline
// and brace take. The sum has to follow the style that save() sets.
size_t written_size(const eng::Dictionary& dict, size_t depth, size_t limit) {
    size_t size = 2;
    for (const auto& [key, item] : dict) {
        // A newline and the indent before it, the key, ": " and the comma after it.
        size +=
            depth + 5 + eng::Json::stringify(key.as_string()).size() + written_size(item, depth + 1, limit);
        // Stopping early keeps the cost of measuring a huge state near the limit. The result is
        // then too small to be exact but already above the limit, which is enough for the caller's
        // comparison.
        if (size > limit) {
            break;
        }
    }
    // The closing brace needs a newline and `depth` tabs, which is depth + 1, but the last entry
    // has no comma although the loop counted one. The two differ by one, leaving depth.
    return size + depth;
}

size_t written_size(const eng::Variant& value, size_t depth, size_t limit) {
    if (value.is_dictionary()) {
        return written_size(value.as_dictionary(), depth, limit);
    }
    if (!value.is_array()) {
        // Scalars are measured by really writing them, so escapes in a text and the digits of a
        // number are counted as they will appear in the file.
        return eng::Json::stringify(value).size();
    }
    size_t size = 2;
    for (const eng::Variant& item : value.as_array()) {
        // Like an object entry without a key: a newline, depth + 1 tabs and a comma make depth +
        // 3. Two numbers [1, 2] at depth 0 count 2 + 4 + 4 = 10.
        size += depth + 3 + written_size(item, depth + 1, limit);
        if (size > limit) {
            break;
        }
    }
    return size + depth;
}

// One more free-form state (a gameplay state, an item's rule state slot) of the save's budget.
bool take_free_form(SaveLoad& load, std::string_view name, const eng::Dictionary& value, size_t depth) {
    const size_t size = load.free_form_left == 0 ? 1 : written_size(value, depth, load.free_form_left);
    if (size <= load.free_form_left) {
        load.free_form_left -= size;
        return true;
    }
    if (!load.free_form_full) {
        load.free_form_full = true;
        load.r.note(load.r.field(name) + " would take the save past the " +
                    std::to_string(RunSaveService::MAX_SAVED_FREE_FORM_BYTES) +
                    " bytes of states it may hold; it and any further ones are left empty");
    }
    // The first refusal closes the budget for the rest of the load. With 100 bytes left, a state
    // of 150 is refused and a following one of 20 is refused too, so what is kept is a plain
    // prefix in reading order and not a pick by size.
    load.free_form_left = 0;
    return false;
}

// One more modifier of the save's budget; the first refused one is reported once.
bool take_modifier(SaveLoad& load) {
    // Callers test this before they build a modifier, so one over the budget costs no parsing. The
    // entry is simply passed over, since the note was made when the last place was taken.
    if (load.modifiers_left == 0) {
        return false;
    }
    // The note is made while accepting the modifier that brings the count to 0. That happens once
    // per load, so no separate flag is needed, and the current scope still points at that modifier
    // for the message.
    if (--load.modifiers_left == 0) {
        load.r.note(load.r.field("") + " is the last of the " +
                    std::to_string(RunSaveService::MAX_SAVED_MODIFIERS) +
                    " modifiers a save may hold; any further ones are not loaded");
    }
    return true;
}

// Piles are written in their order, including the "" entries of the field pile, which
// deck_from_dictionary keeps as used places.
eng::Dictionary deck_to_dictionary(const BucketDeck& deck) {
    eng::Dictionary data;
    data.set("draw_pile", string_array(deck.draw_pile));
    data.set("field_pile", string_array(deck.field_pile));
    data.set("discard_pile", string_array(deck.discard_pile));
    data.set("initialized", deck.initialized);
    data.set("progression_batch_index", deck.progression_batch_index);
    return data;
}

std::vector<std::string> bounded_texts(SaveFieldReader& r, const eng::Dictionary& data, std::string_view key,
                                       Need need = Need::OPTIONAL) {
    std::vector<std::string> values = r.texts(data, key, need);
    // Cuts the list to its first MAX_SAVED_LIST texts. The count comes from the reader, as it does
    // for the object entries above.
    values.resize(r.bounded(key, values.size(), RunSaveService::MAX_SAVED_LIST));
    return values;
}

std::shared_ptr<BucketDeck> deck_from_dictionary(SaveFieldReader& r, const eng::Dictionary& data) {
    r.unknown_keys(data,
                   {"draw_pile", "field_pile", "discard_pile", "initialized", "progression_batch_index"});
    auto deck = std::make_shared<BucketDeck>();
    // "" only ever marks a consumed field place; in the other piles it would deal a bucket of
    // no definition.
    for (std::string& card : bounded_texts(r, data, "draw_pile")) {
        if (!card.empty()) {
            deck->draw_pile.push_back(std::move(card));
        }
    }
    // Taken over without the filter used on the other two piles. Dropping the "" from a field of
    // "a", "", "c" would move "c" into the second place.
    deck->field_pile = bounded_texts(r, data, "field_pile");
    for (std::string& card : bounded_texts(r, data, "discard_pile")) {
        if (!card.empty()) {
            deck->discard_pile.push_back(std::move(card));
        }
    }
    deck->initialized = r.boolean(data, "initialized", false);
    // The upper bound is the number of batches itself and not one less, so an index just past the
    // last batch is a valid saved value.
    deck->progression_batch_index = r.integer(data, "progression_batch_index", 0, 0,
                                              static_cast<int64_t>(BucketDeck::progression_batches().size()));
    return deck;
}

// ---- items ----------------------------------------------------------------------------------

ItemRef read_item(SaveLoad& load, const eng::Dictionary& data, const ItemsDatabase& database) {
    SaveFieldReader& r = load.r;
    // Holds the keys of pegs and balls together, whatever the item turns out to be, because its
    // kind is known only after the template is found.
    r.unknown_keys(data,
                   {"id", "catalog_id", "item_type", "multiplier_value", "level", "times_used",
                    "imperishable_charges", "shop_purchase_price", "rule_state", "stat_block", "peg_health",
                    "peg_max_health", "peg_has_health", "score_value", "ball_damage", "ball_destroyed",
                    "pending_regeneration_refires", "regeneration_refires_this_round"});
    const std::string catalog_id = r.text(data, "catalog_id");
    // The template decides the kind of the item; the save supplies values on top of it. Without a
    // catalog id or a matching template the answer is null, and the callers drop the entry.
    ItemRef definition = catalog_id.empty() ? nullptr : database.get_template_by_catalog_id(catalog_id);
    if (!definition) {
        return nullptr;
    }
    // The clone supplies the fallback for the reads below: a field missing from the save keeps the
    // template's value instead of becoming 0.
    ItemRef item = definition->clone_item();
    const std::string id = r.text(data, "id");
    // Without a saved id the clone keeps the id it came with. A saved one is also handed to the id
    // counter, so that ids made later in this session stay clear of it.
    if (!id.empty()) {
        item->item_instance_id = id;
        Item::ensure_id_counter_above(id);
    }
    // Both results are dropped. The kind comes from the template, and the score is worked out from
    // the stats; the saved numbers are in the file without feeding the item.
    r.integer(data, "item_type", 0, -MAX_NUMBER, MAX_NUMBER);
    r.real(data, "score_value", 0.0, -MAX_REAL, MAX_REAL);
    item->multiplier_value = r.real(data, "multiplier_value", item->multiplier_value, -MAX_REAL, MAX_REAL);
    item->level = r.integer(data, "level", item->level, -MAX_NUMBER, MAX_NUMBER);
    // Overrides whatever level was saved for this one item, so the line has to stay after the read
    // above.
    if (item->catalog_id == RunSaveService::TWO_DOLLAR_STORE_CATALOG_ID) {
        item->level = 1;
    }
    item->times_used = r.integer(data, "times_used", item->times_used, -MAX_NUMBER, MAX_NUMBER);
    // The fallback is raised to 0 first, because a template may hold a negative count and the
    // fallback must lie within the range the read allows.
    item->imperishable_charges = r.integer(data, "imperishable_charges",
                                           std::max<int64_t>(item->imperishable_charges, 0), 0, MAX_NUMBER);
    item->shop_purchase_price =
        r.real(data, "shop_purchase_price", item->shop_purchase_price, -MAX_REAL, MAX_REAL);
    if (r.present(data, "rule_state")) {
        const eng::Array& slots = r.list(data, "rule_state");
        const size_t count =
            r.bounded("rule_state", slots.size(), static_cast<size_t>(Item::MAX_RULE_STATE_SLOTS));
        // The template's slots are replaced only when the save really holds a list, even an empty
        // one. With a field of another type the clone keeps its own slots. Starting from empty
        // states also means that a slot refused below ends up empty and does not show the
        // template's content.
        if (const eng::Variant* saved = data.lookup("rule_state"); saved != nullptr && saved->is_array()) {
            item->rule_state.assign(count, eng::Dictionary());
        }
        // The index is kept for skipped slots as well: if slot 0 is refused, slot 1 still lands in
        // place 1. Closing the gap would hand one rule the state of another.
        for (size_t i = 0; i < count; ++i) {
            SaveFieldReader::Scope slot(r, "rule_state", i);
            // items[i].rule_state[j] lies four levels in.
            if (!slots[i].is_dictionary()) {
                r.fault("", slots[i], "not an object; an empty state is used");
            } else if (take_free_form(load, "", slots[i].as_dictionary(), 4)) {
                item->rule_state[i] = slots[i].as_dictionary();
            }
        }
    }
    auto* peg = dynamic_cast<PegItem*>(item.get());
    const eng::Dictionary& stat_block = r.object(data, "stat_block");
    // An absent or empty block leaves the clone's stats alone. Otherwise the saved values are laid
    // over those of the clone, which are not cleared first.
    if (!stat_block.empty()) {
        SaveFieldReader::Scope scope(r, "stat_block");
        r.unknown_keys(stat_block, {"base_values", "local_modifiers"});
        StatBlock& block = item->ensure_stat_block();
        // The score of a peg is skipped here as well as in item_to_dictionary, so a save that does
        // carry one cannot fix a value the game derives anew.
        each_entry(r, stat_block, "base_values", RunSaveService::MAX_SAVED_MAP_ENTRIES,
                   [&](const std::string& stat_id, const eng::Variant& value) {
                       if (!value.is_number()) {
                           r.fault(stat_id, value, "not a number; left out");
                       } else if (peg == nullptr || stat_id != StatId::SCORE) {
                           block.set_base_value(stat_id, ScoreValue::finite(value.as_float()));
                       }
                   });
        // The limit here bounds the entries of one item, while take_modifier bounds the sum over
        // the whole save. A peg's score modifier is dropped after it was counted, so it still uses
        // up one place.
        each_object(r, stat_block, "local_modifiers", RunSaveService::MAX_SAVED_MODIFIERS,
                    [&](const std::string& key, const eng::Dictionary& entry) {
                        if (!take_modifier(load)) {
                            return;
                        }
                        StatModifierRef modifier = stat_modifier_from_dictionary(r, key, entry);
                        if (peg == nullptr || modifier->stat_id != StatId::SCORE) {
                            block.set_modifier(modifier);
                        }
                    });
    }
    // Read for pegs alone. The fallbacks are the clone's own values, so a peg saved without health
    // keeps what its template says.
    if (peg != nullptr) {
        peg->health = r.real(data, "peg_health", peg->health, -MAX_REAL, MAX_REAL);
        peg->max_health = r.real(data, "peg_max_health", peg->max_health, -MAX_REAL, MAX_REAL);
        peg->has_health = r.boolean(data, "peg_has_health", peg->has_health);
    }
    if (auto* ball = dynamic_cast<BallItem*>(item.get())) {
        constexpr int64_t MAX_REFIRES = BallItem::MAX_REGENERATION_REFIRES;
        ball->damage = r.real(data, "ball_damage", ball->damage, -MAX_REAL, MAX_REAL);
        ball->destroyed = r.boolean(data, "ball_destroyed", ball->destroyed);
        // Refires already used are read first because they limit how many may still be pending.
        // The fallback is clamped so that it lies within the allowed range.
        ball->regeneration_refires_this_round = r.integer(
            data, "regeneration_refires_this_round",
            std::clamp<int64_t>(ball->regeneration_refires_this_round, 0, MAX_REFIRES), 0, MAX_REFIRES);
        const int64_t pending = r.integer(
            data, "pending_regeneration_refires",
            std::clamp<int64_t>(ball->pending_regeneration_refires, 0, MAX_REFIRES), 0, MAX_REFIRES);
        // Keeps used plus pending within the maximum. If the maximum were 5, a save with 4 used
        // and 3 pending would give min(3, 5 - 4) = 1 pending. The difference cannot fall below 0,
        // since the used count is itself at most the maximum.
        ball->pending_regeneration_refires =
            std::min(pending, MAX_REFIRES - ball->regeneration_refires_this_round);
    }
    return item;
}

// ---- run state ------------------------------------------------------------------------------

void read_run_state(SaveLoad& load, RunState& run_state, const eng::Dictionary& data) {
    SaveFieldReader& r = load.r;
    // A field added to run_state_to_dictionary belongs in this list and in a read below. The order
    // of the reads matters in places: the ball slots come before the equipped balls, and the peg
    // slots have to be known before restore_peg_layout runs.
    r.unknown_keys(data, {"run_seed",
                          "content_roll_counters",
                          "balls_per_run",
                          "base_balls_per_run",
                          "ball_slot_bonus",
                          "relic_slots",
                          "total_peg_slots",
                          "current_level",
                          "level_round",
                          "score",
                          "wallet_cash",
                          "luck",
                          "seen_permanent_item_counts",
                          "seen_once_offer_item_counts",
                          "round_cash_earned",
                          "cash_cap_bonus",
                          "bumps_this_round",
                          "bumps_highest_this_run",
                          "gem_level_gain_total",
                          "equipped_ball_ids",
                          "equipped_relic_ids",
                          "bucket_deck",
                          "global_modifiers",
                          "rule_value_modifiers",
                          "gameplay_states"});
    // The seed is kept below the modulus of the content rolls; the other rolled state, the
    // counters, follows right after it.
    run_state.run_seed = r.integer(data, "run_seed", 0, 0, RunState::CONTENT_SEED_MOD - 1);
    run_state.content_roll_counters = int_map(r, data, "content_roll_counters");
    // The slots decide what the run can play at all: a wrong count is damage, not a default.
    const bool has_base = data.has("base_balls_per_run");
    // Read as the total of an older save. It is essential only when the base count is absent,
    // because then it is the one source for the slots.
    const int64_t legacy_slots =
        r.integer(data, "balls_per_run", RunState::DEFAULT_BALLS_PER_RUN, 0, RunState::MAX_BALLS_PER_RUN,
                  has_base ? Need::OPTIONAL : ESSENTIAL);
    // Falls back to the older total: a record with balls_per_run 4 and neither of the newer fields
    // gives a base of 4 and a bonus of 0. When the base is present, the older number has no
    // effect.
    const int64_t base =
        r.integer(data, "base_balls_per_run", legacy_slots, 0, RunState::MAX_BALLS_PER_RUN, ESSENTIAL);
    const int64_t bonus = r.integer(data, "ball_slot_bonus", 0, -RunState::MAX_BALLS_PER_RUN,
                                    RunState::MAX_BALLS_PER_RUN, ESSENTIAL);
    // Has to come before the equipped balls are read, since both the count in the note and the
    // trimming below go by balls_per_run().
    run_state.set_ball_slot_state(base, bonus);
    run_state.relic_slots = r.integer(data, "relic_slots", RunState::RELIC_SLOTS, 0, RunState::RELIC_SLOTS);
    run_state.total_peg_slots = r.integer(data, "total_peg_slots", RunState::DEFAULT_TOTAL_PEG_SLOTS, 0,
                                          RunState::DEFAULT_TOTAL_PEG_SLOTS);
    run_state.current_level = r.integer(data, "current_level", 1, 1, Progression::MAX_LEVEL, ESSENTIAL);
    run_state.level_round = r.integer(data, "level_round", 1, 1, Progression::ROUNDS_PER_LEVEL, ESSENTIAL);
    run_state.score = r.real(data, "score", 0.0, -MAX_REAL, MAX_REAL);
    run_state.wallet_cash = r.real(data, "wallet_cash", 0.0, MIN_CASH, MAX_REAL, ESSENTIAL);
    run_state.luck = r.real(data, "luck", 0.0, -MAX_REAL, MAX_REAL);
    run_state.seen_permanent_item_counts = int_map(r, data, "seen_permanent_item_counts");
    run_state.seen_once_offer_item_counts = int_map(r, data, "seen_once_offer_item_counts");
    run_state.round_cash_earned = r.real(data, "round_cash_earned", 0.0, -MAX_REAL, MAX_REAL);
    run_state.cash_cap_bonus = r.real(data, "cash_cap_bonus", 0.0, -MAX_REAL, MAX_REAL);
    run_state.bumps_this_round = r.integer(data, "bumps_this_round", 0, -MAX_NUMBER, MAX_NUMBER);
    run_state.bumps_highest_this_run = r.integer(data, "bumps_highest_this_run", 0, -MAX_NUMBER, MAX_NUMBER);
    run_state.gem_level_gain_total = r.integer(data, "gem_level_gain_total", 0, -MAX_NUMBER, MAX_NUMBER);
    run_state.equipped_ball_ids = bounded_texts(r, data, "equipped_ball_ids", ESSENTIAL);
    // Compared before trimming, while the surplus can still be counted: 5 saved balls for 4 slots
    // give a note naming both numbers. Too many balls are not damage, and the balls stay in the
    // item pool.
    if (static_cast<int64_t>(run_state.equipped_ball_ids.size()) > run_state.balls_per_run()) {
        r.note(r.field("equipped_ball_ids") + " holds " + std::to_string(run_state.equipped_ball_ids.size()) +
               " balls for " + std::to_string(run_state.balls_per_run()) +
               " slots; the last ones are unequipped");
    }
    run_state.trim_equipped_balls_to_slot_limit();
    run_state.equipped_relic_ids = bounded_texts(r, data, "equipped_relic_ids", ESSENTIAL);
    const eng::Dictionary& deck = r.object(data, "bucket_deck");
    // A run saved without a deck is written as an empty object, so an empty one comes back as a
    // fresh deck and not as a fault.
    if (deck.empty()) {
        run_state.bucket_deck = std::make_shared<BucketDeck>();
    } else {
        SaveFieldReader::Scope scope(r, "bucket_deck");
        run_state.bucket_deck = deck_from_dictionary(r, deck);
    }
    RuleValueStore& rule_values = run_state.ensure_rule_value_store();
    each_object(r, data, "rule_value_modifiers", RunSaveService::MAX_SAVED_MODIFIERS,
                [&](const std::string& key, const eng::Dictionary& entry) {
                    if (take_modifier(load)) {
                        rule_values.set_modifier(rule_value_modifier_from_dictionary(r, key, entry));
                    }
                });
    // The accepted states are gathered first and handed to the store in one call. A state refused
    // for its size is absent here, not present and empty.
    eng::Dictionary states;
    each_object(r, data, "gameplay_states", RunSaveService::MAX_SAVED_MAP_ENTRIES,
                [&](const std::string& key, const eng::Dictionary& entry) {
                    // run_state.gameplay_states.<key> lies three levels in.
                    if (take_free_form(load, "", entry, 3)) {
                        states.set(key, entry);
                    }
                });
    run_state.ensure_gameplay_state_store().restore_from_dictionary(states);
    StatModifierRegistry& registry = run_state.ensure_stat_modifier_registry();
    each_object(r, data, "global_modifiers", RunSaveService::MAX_SAVED_MODIFIERS,
                [&](const std::string& key, const eng::Dictionary& entry) {
                    if (take_modifier(load)) {
                        registry.set_global_modifier(stat_modifier_from_dictionary(r, key, entry));
                    }
                });
    run_state.skip_default_pegs = true;
}

void restore_peg_layout(SaveFieldReader& r, RunState& run_state, const eng::Dictionary& payload) {
    const eng::Array& layout = r.list(payload, "peg_layout");
    // Taken slots and placed ids are tracked apart because either kind of repeat drops an entry.
    // From a at 3, b at 3, a at 5 only the first survives: slot 3 is taken for b, and a is already
    // placed.
    std::set<int64_t> taken_slots;
    std::set<std::string> placed_ids;
    const size_t count = r.bounded("peg_layout", layout.size(), RunSaveService::MAX_SAVED_LIST);
    for (size_t i = 0; i < count; ++i) {
        const eng::Variant& entry = layout[i];
        SaveFieldReader::Scope place(r, "peg_layout", i);
        if (!entry.is_dictionary()) {
            r.fault("", entry, "not an object; skipped");
            continue;
        }
        const eng::Dictionary& data = entry.as_dictionary();
        r.unknown_keys(data, {RunState::ITEM_ID, RunState::POSITION});
        const eng::Variant id_value = data.get(RunState::ITEM_ID, "");
        // An id saved as another type is compared and stored in its text form, so that the repeat
        // check sees the same text the layout will hold.
        const std::string item_id = id_value.is_string() ? id_value.str() : id_value.as_string();
        const int64_t position = r.integer(data, RunState::POSITION, -1, -MAX_NUMBER, MAX_NUMBER);
        // A slot off the board, a second peg on one slot or one peg on two slots would each make
        // the board index past its slots or lay one item twice.
        if (position < 0 || position >= run_state.total_peg_slots || taken_slots.count(position) > 0 ||
            placed_ids.count(item_id) > 0) {
            r.note("dropped invalid peg layout entry: " + eng::Log::printable(item_id));
            continue;
        }
        // Recorded for accepted entries alone. A peg refused because its slot was taken can still
        // be placed by a later entry that names a free slot.
        taken_slots.insert(position);
        placed_ids.insert(item_id);
        run_state.peg_layout.push_back({item_id, position});
    }
}

void apply_shop(SaveLoad& load, ShopSession& shop, const eng::Dictionary& data,
                const ItemsDatabase& database) {
    SaveFieldReader& r = load.r;
    r.unknown_keys(data,
                   {"free_offer_index", "refresh_cost", "offer_refresh_count", "offer_sold", "offer_items"});
    // Held apart from the session because it counts places in the saved list, which may be longer
    // than the restored one.
    const int64_t saved_free = r.integer(data, "free_offer_index", -1, -1, MAX_NUMBER);
    shop.refresh_cost = r.real(data, "refresh_cost", 0.0, -MAX_REAL, MAX_REAL);
    shop.offer_refresh_count = r.integer(data, "offer_refresh_count", 0, 0, MAX_NUMBER);
    const eng::Array& sold = r.list(data, "offer_sold");
    const eng::Array& offers = r.list(data, "offer_items");
    // Emptied before the loop, because offers are appended and the new index is taken from the
    // size of the list. Leftovers would shift the free mark and the sold flags.
    shop.offer_items.clear();
    shop.offer_sold.clear();
    shop.free_offer_index = -1;
    const size_t count = r.bounded("offer_items", offers.size(), RunSaveService::MAX_SAVED_LIST);
    for (size_t i = 0; i < count; ++i) {
        const eng::Variant& entry = offers[i];
        SaveFieldReader::Scope offer_scope(r, "offer_items", i);
        ItemRef offer = entry.is_dictionary() ? read_item(load, entry.as_dictionary(), database) : nullptr;
        if (offer) {
            // The flag and the free mark belong to this offer; an offer dropped for a missing
            // template takes both with it, so the rest keep theirs.
            const eng::Variant& flag = sold.get(static_cast<int64_t>(i));
            // Translates the saved place to the new one. With three offers saved, the middle one
            // dropped and the free mark on 2, the third offer lands at 1 and the mark becomes 1.
            // If the free offer itself is dropped, the mark stays at -1.
            if (static_cast<int64_t>(i) == saved_free) {
                shop.free_offer_index = static_cast<int64_t>(shop.offer_items.size());
            }
            shop.offer_items.push_back(std::move(offer));
            // Pushed together with the offer, so both lists keep the same length. Anything but a
            // boolean true, such as a missing flag, counts as not sold.
            shop.offer_sold.push_back(flag.is_bool() && flag.as_bool());
        }
    }
}

// The ids the save's own item entries carry: an equipped id must name one of them.
std::set<std::string> saved_item_ids(const eng::Array& items, size_t count) {
    // Collected from the raw entries and not from the restored items. This lets the restore tell
    // an id the save never held from one whose item could not be built.
    std::set<std::string> ids;
    for (size_t i = 0; i < count; ++i) {
        if (items[i].is_dictionary()) {
            if (const eng::Variant* id = items[i].as_dictionary().lookup("id");
                id != nullptr && id->is_string()) {
                ids.insert(id->str());
            }
        }
    }
    return ids;
}

}  // namespace

// ---- names and paths ------------------------------------------------------------------------

const char* RunSaveService::save_point_name(SavePoint save_point) {
    // The name goes into the payload as text. The restore reads it without acting on it; where the
    // game resumes is decided by flow_state.
    switch (save_point) {
        case SavePoint::START_BALL_ROLL:
            return "START_BALL_ROLL";
        case SavePoint::BOARD_READY:
            return "BOARD_READY";
        case SavePoint::REWARD_CHOICES:
            return "REWARD_CHOICES";
        case SavePoint::SHOP_ENTER:
            return "SHOP_ENTER";
        case SavePoint::SHOP_MUTATION:
            return "SHOP_MUTATION";
    }
    return "";
}

const RunSaveService::MigrationTable& RunSaveService::save_migrations() {
    // The number is the version a step starts from, and the step has to return a payload with a
    // higher one. Raising SCHEMA_VERSION calls for an entry under the previous number, or saves of
    // that version are refused for a missing migration.
    static const MigrationTable table = {
        {1, &SaveMigration0001To0002::migrate},
        {2, &SaveMigration0002To0003::migrate},
        {3, &SaveMigration0003To0004::migrate},
    };
    return table;
}

std::string RunSaveService::file_path() {
    return eng::Paths::user_path(SAVE_PATH);
}

// ---- items ----------------------------------------------------------------------------------

eng::Dictionary RunSaveService::item_to_dictionary(Item& item, const RunState* run_state) {
    // The casts give null for the other kinds, and those pointers decide below which extra fields
    // are written. read_item makes the same casts on the clone, so writer and reader agree as long
    // as the template has the kind of the saved item.
    auto* peg = dynamic_cast<PegItem*>(&item);
    auto* ball = dynamic_cast<BallItem*>(&item);
    eng::Dictionary data;
    data.set("id", item.id());
    data.set("catalog_id", item.catalog_id);
    data.set("item_type", static_cast<int64_t>(item.item_type));
    data.set("multiplier_value", item.multiplier_value);
    data.set("level", item.level);
    data.set("times_used", item.times_used);
    data.set("imperishable_charges", item.imperishable_charges);
    data.set("shop_purchase_price", item.shop_purchase_price);
    eng::Array rule_state;
    rule_state.reserve(item.rule_state.size());
    for (const eng::Dictionary& slot : item.rule_state) {
        eng::Dictionary copy = slot;
        GameplayStateStore::sanitize_dictionary(copy, item.catalog_id + ".rule_state");
        rule_state.push_back(std::move(copy));
    }
    data.set("rule_state", std::move(rule_state));
    eng::Dictionary stat_block;
    // Without a stat block an empty object is written, which read_item takes as a sign to leave
    // the clone's stats as they are.
    if (item.stat_block) {
        // A peg's score is derived from its kind each round; saving it would freeze one value.
        eng::Dictionary base_values;
        for (const auto& [stat, value] : item.stat_block->base_values()) {
            if (peg == nullptr || stat != StatId::SCORE) {
                base_values.set(stat, value);
            }
        }
        eng::Dictionary local_modifiers;
        for (const StatModifierRef& modifier : item.stat_block->modifiers()) {
            if (peg == nullptr || modifier->stat_id != StatId::SCORE) {
                local_modifiers.set(modifier->key, stat_modifier_to_dictionary(*modifier));
            }
        }
        stat_block.set("base_values", std::move(base_values));
        stat_block.set("local_modifiers", std::move(local_modifiers));
    }
    data.set("stat_block", std::move(stat_block));
    if (peg != nullptr) {
        data.set("peg_health", peg->health);
        data.set("peg_max_health", peg->max_health);
        data.set("peg_has_health", peg->has_health);
    }
    if (ball != nullptr) {
        // The run's global modifiers count towards the written score when there is a run. Without
        // one, the score comes from the ball alone. read_item does not take the number back, so it
        // cannot apply those modifiers twice.
        const StatModifierRegistry* registry = run_state ? run_state->stat_modifier_registry.get() : nullptr;
        data.set("score_value", ScoreValue::finite(ball->get_stat_value(StatId::SCORE, registry)));
        data.set("ball_damage", ball->damage);
        data.set("ball_destroyed", ball->destroyed);
        data.set("pending_regeneration_refires", ball->pending_regeneration_refires);
        data.set("regeneration_refires_this_round", ball->regeneration_refires_this_round);
    }
    return data;
}

ItemRef RunSaveService::item_from_dictionary(const eng::Dictionary& data, const ItemsDatabase& database) {
    // A single item gets a reader and budgets of its own, so the limits for a whole save apply
    // here to this one item. No migration runs; the data has to be in the current form.
    SaveFieldReader reader(REPORTER);
    SaveLoad load{reader};
    return read_item(load, data, database);
}

// ---- run state ------------------------------------------------------------------------------

eng::Dictionary RunSaveService::run_state_to_dictionary(const RunState& run_state) {
    // Writes the total of ball slots beside the base and the bonus it is made from. The stores
    // that may be null are written as empty objects, so the keys are present in the record
    // whatever the run holds.
    eng::Dictionary data;
    data.set("run_seed", run_state.run_seed);
    data.set("content_roll_counters", run_state.content_roll_counters);
    data.set("balls_per_run", run_state.balls_per_run());
    data.set("base_balls_per_run", run_state.base_balls_per_run);
    data.set("ball_slot_bonus", run_state.ball_slot_bonus);
    data.set("relic_slots", run_state.relic_slots);
    data.set("total_peg_slots", run_state.total_peg_slots);
    data.set("current_level", run_state.current_level);
    data.set("level_round", run_state.level_round);
    data.set("score", ScoreValue::finite(run_state.score));
    data.set("wallet_cash", run_state.wallet_cash);
    data.set("luck", run_state.luck);
    data.set("seen_permanent_item_counts", run_state.seen_permanent_item_counts);
    data.set("seen_once_offer_item_counts", run_state.seen_once_offer_item_counts);
    data.set("round_cash_earned", run_state.round_cash_earned);
    data.set("cash_cap_bonus", run_state.cash_cap_bonus);
    data.set("bumps_this_round", run_state.bumps_this_round);
    data.set("bumps_highest_this_run", run_state.bumps_highest_this_run);
    data.set("gem_level_gain_total", run_state.gem_level_gain_total);
    data.set("equipped_ball_ids", string_array(run_state.equipped_ball_ids));
    data.set("equipped_relic_ids", string_array(run_state.equipped_relic_ids));
    data.set("bucket_deck",
             run_state.bucket_deck ? deck_to_dictionary(*run_state.bucket_deck) : eng::Dictionary());
    eng::Dictionary global_modifiers;
    if (run_state.stat_modifier_registry) {
        for (const StatModifierRef& modifier : run_state.stat_modifier_registry->global_modifiers()) {
            global_modifiers.set(modifier->key, stat_modifier_to_dictionary(*modifier));
        }
    }
    data.set("global_modifiers", std::move(global_modifiers));
    eng::Dictionary rule_value_modifiers;
    if (run_state.rule_value_store) {
        for (const RuleValueModifierRef& modifier : run_state.rule_value_store->modifiers()) {
            rule_value_modifiers.set(modifier->key, rule_value_modifier_to_dictionary(*modifier));
        }
    }
    data.set("rule_value_modifiers", std::move(rule_value_modifiers));
    data.set("gameplay_states", run_state.gameplay_state_store
                                    ? run_state.gameplay_state_store->to_dictionary()
                                    : eng::Dictionary());
    return data;
}

void RunSaveService::fill_run_state(RunState& run_state, const eng::Dictionary& data) {
    // Fills the given state without the version steps and without judging the damage found.
    // Callers that need an unusable record refused go through the full restore.
    SaveFieldReader reader(REPORTER);
    SaveLoad load{reader};
    SaveFieldReader::Scope scope(reader, "run_state");
    read_run_state(load, run_state, data);
}

// ---- shop -----------------------------------------------------------------------------------

eng::Dictionary RunSaveService::_shop_to_dictionary(const ShopSession& shop, const RunState* run_state) {
    eng::Dictionary data;
    data.set("free_offer_index", shop.free_offer_index);
    data.set("refresh_cost", shop.refresh_cost);
    data.set("offer_refresh_count", shop.offer_refresh_count);
    eng::Array sold;
    eng::Array offers;
    // The three parts of the shop record refer to each other by place, so a missing offer is
    // written as an empty object. Skipping it would move later offers away from their sold flags
    // and the free mark. On loading, the empty object has no template and is dropped there.
    for (size_t i = 0; i < shop.offer_items.size(); ++i) {
        sold.push_back(i < shop.offer_sold.size() && shop.offer_sold[i]);
        if (shop.offer_items[i]) {
            offers.push_back(item_to_dictionary(*shop.offer_items[i], run_state));
        } else {
            offers.push_back(eng::Dictionary());
        }
    }
    data.set("offer_sold", std::move(sold));
    data.set("offer_items", std::move(offers));
    return data;
}

// ---- the file -------------------------------------------------------------------------------

eng::Dictionary RunSaveService::make_save_payload(const GameState& game_state, SavePoint save_point) const {
    const RunState* run_state = game_state.run_state.get();
    eng::Dictionary payload;
    payload.set("schema_version", SCHEMA_VERSION);
    payload.set("saved_at", eng::Clock::local_iso());
    payload.set("save_point", save_point_name(save_point));
    payload.set("flow_state", static_cast<int64_t>(game_state.flow_state()));
    // Without a run, just the header is returned. _restore refuses such a payload, because the run
    // state and the items are essential; save() does not get this far without a run.
    if (run_state == nullptr) {
        return payload;
    }
    payload.set("run_state", run_state_to_dictionary(*run_state));
    eng::Array items;
    items.reserve(run_state->item_pool.size());
    for (const ItemRef& item : run_state->item_pool) {
        // Empty entries can be skipped here, unlike in the shop, because items are found by id and
        // not by their place in the pool.
        if (item) {
            items.push_back(item_to_dictionary(*item, run_state));
        }
    }
    payload.set("items", std::move(items));
    eng::Array layout;
    for (const RunState::PegPlacement& placement : run_state->peg_layout) {
        eng::Dictionary entry;
        entry.set(RunState::ITEM_ID, placement.item_id);
        entry.set(RunState::POSITION, placement.position);
        layout.push_back(std::move(entry));
    }
    payload.set("peg_layout", std::move(layout));
    payload.set("shop_session", game_state.shop_session
                                    ? _shop_to_dictionary(*game_state.shop_session, run_state)
                                    : eng::Dictionary());
    // Generic in the list type, since the three result lists may hold pointers to different item
    // classes. Null results are left out.
    auto write_list = [&](const auto& list) {
        eng::Array result;
        for (const auto& item : list) {
            if (item) {
                result.push_back(item_to_dictionary(*item, run_state));
            }
        }
        return result;
    };
    payload.set("start_roll_results", write_list(game_state.start_roll_results));
    payload.set("bucket_reward_results", write_list(game_state.bucket_reward_results));
    payload.set("reward_roll_results", write_list(game_state.reward_roll_results));
    return payload;
}

void RunSaveService::save(GameState* game_state, SavePoint save_point) {
    if (game_state == nullptr || !game_state->run_state) {
        return;
    }
    // Done before the payload is made and the writer hurried, so the discoveries of this run are
    // merged by the time pending files are pushed out.
    CollectionProgressService::merge_run_discoveries(*game_state->run_state);
    const eng::Dictionary payload = make_save_payload(*game_state, save_point);
    eng::JsonStyle style;
    // written_size counts tabs and newlines for this very layout. A change of the indentation has
    // to be made there too, or the budget no longer bounds the size of the file.
    style.indent_tabs = true;
    const std::string path = file_path();
    // Only the text is made here; the file writer does the disk work off the frame.
    eng::BackgroundFileWriter::write_user_file(path, eng::Json::stringify(payload, style), MAX_SAVE_BYTES,
                                               REPORTER, "failed to write save file: " + path);
    // A save point is where a kill should lose nothing: the best score and the collection held
    // back by the writer's interval go out now too.
    eng::BackgroundFileWriter::hurry();
}

bool RunSaveService::has_save() const {
    const std::string path = file_path();
    // A save queued a moment ago may still be waiting in the background writer. Without the flush
    // the answer would describe the file before that save.
    eng::BackgroundFileWriter::flush(path);
    // Everything the reader would refuse is kept aside here, on the home screen, before a new run's
    // first save point could replace it.
    const eng::PlainFile::Read file = eng::Paths::examine_user_file(path, MAX_SAVE_BYTES);
    // More than a query: a file that exists but is refused is handed on to be reported and, where
    // allowed, set aside. A file that is simply missing is not refused, so it gives a plain false.
    if (file.refused()) {
        eng::PlainFile::refuse(REPORTER, "cannot use the save file: it is " + file.reason, path, NEW_RUN,
                               file.may_set_aside);
        return false;
    }
    return file.ok();
}

void RunSaveService::delete_save() {
    const std::string path = file_path();
    // The queued write is discarded before the file is removed. The other way round, a pending
    // save could bring the file back after it was deleted.
    eng::BackgroundFileWriter::discard(path);
    if (eng::Files::exists(path)) {
        eng::Files::remove_file(path);
    }
}

eng::Dictionary RunSaveService::load_save_payload() {
    const eng::Dictionary payload = _read_payload();
    if (payload.empty()) {
        return {};
    }
    std::string fault;
    // Answers with the payload in the current version. An empty result here comes with a fault,
    // because the payload was not empty and each failing path in _migrate sets one.
    eng::Dictionary migrated = _migrate(payload, save_migrations(), &fault);
    if (migrated.empty()) {
        // Kept for whoever can read it (a newer build); the next save point starts afresh.
        eng::PlainFile::refuse(REPORTER, fault, file_path(), NEW_RUN);
    }
    return migrated;
}

eng::Dictionary RunSaveService::_read_payload() {
    const std::string path = file_path();
    // Also flushes a pending write and deals with a file that cannot be used, so the read below
    // starts from what is really on disk.
    if (!has_save()) {
        return {};
    }
    const eng::PlainFile::Read file = eng::Paths::read_user_file(path, MAX_SAVE_BYTES);
    // Checked again because this is a separate look at the file; the examination in has_save says
    // nothing certain about the content read now.
    if (file.refused()) {
        eng::PlainFile::refuse(REPORTER, "cannot use the save file: it is " + file.reason, path, NEW_RUN,
                               file.may_set_aside);
        return {};
    }
    if (!file.ok()) {
        return {};
    }
    std::string error;
    std::optional<eng::Variant> parsed = eng::Json::parse(file.text, &error);
    if (!parsed || !parsed->is_dictionary()) {
        eng::PlainFile::refuse(
            REPORTER, "failed to parse save file: " + (parsed ? "the top level is not an object" : error),
            path, NEW_RUN);
        return {};
    }
    // An empty object has to be refused here. The callers take an empty result to mean that there
    // is no save, and would pass over such a file without a word.
    if (parsed->as_dictionary().empty()) {
        eng::PlainFile::refuse(REPORTER, "save file is empty", path, NEW_RUN);
        return {};
    }
    // Moved out: a copy of a late run's tree costs as much as reading it.
    return std::move(*parsed->dict_ref());
}

eng::Dictionary RunSaveService::migrate_payload(const eng::Dictionary& payload, const MigrationTable& table) {
    std::string fault;
    eng::Dictionary migrated = _migrate(payload, table, &fault);
    // An empty payload comes back empty without a fault and is not logged, since there was nothing
    // to migrate. The given table is used, so a caller can run other steps than the built-in ones.
    if (migrated.empty() && !fault.empty()) {
        eng::Log::error(REPORTER, fault);
    }
    return migrated;
}

std::string RunSaveService::_version_fault(const eng::Dictionary& payload, int64_t& version) {
    const eng::Variant* saved = payload.lookup("schema_version");
    const eng::Variant* run_state = payload.lookup("run_state");
    const eng::Dictionary* run_record =
        run_state != nullptr && run_state->is_dictionary() ? &run_state->as_dictionary() : nullptr;
    // The first saves carried no version, but they carry the shop discount that only they had.
    // Without either there is no telling which steps the payload still needs, and running them
    // over a current payload would rewrite it wrongly.
    if (saved == nullptr) {
        // An unversioned save is taken as version 1 only with the discount field as evidence. Such
        // a payload then runs through the steps 1, 2 and 3 in turn.
        if (run_record == nullptr || !run_record->has("shop_discount")) {
            return "save file has no schema_version";
        }
        version = 1;
    } else {
        if (!saved->is_number()) {
            return "schema version is not a number: " + SaveFieldReader::shown(*saved);
        }
        const double real = saved->as_float();
        // A whole number that was parsed as a real passes: 3.0 is accepted, 3.5 is not. The bound
        // of 1e15 and the finite check keep the conversion to an integer below well defined.
        if (!saved->is_int() &&
            !(std::isfinite(real) && std::trunc(real) == real && std::fabs(real) < 1e15)) {
            return "schema version is not a whole number: " + SaveFieldReader::shown(*saved);
        }
        version = saved->as_int();
        // A higher number means the save comes from a later schema, and there are no steps
        // downwards. Zero and negative numbers pass this check and are refused in _migrate, where
        // the table has no entry for them.
        if (version > SCHEMA_VERSION) {
            return "incompatible schema version: " + saved->as_string();
        }
    }
    // The slot fields came with version 4: an older number on a payload that has them is damage.
    if (version < SCHEMA_VERSION && run_record != nullptr) {
        for (const char* field : {"base_balls_per_run", "ball_slot_bonus"}) {
            if (run_record->has(field)) {
                return "schema version " + std::to_string(version) + " does not match the save: run_state." +
                       field + " came with version " + std::to_string(SCHEMA_VERSION);
            }
        }
    }
    return "";
}

eng::Dictionary RunSaveService::_migrate(const eng::Dictionary& payload, const MigrationTable& table,
                                         std::string* fault) {
    if (payload.empty()) {
        return {};
    }
    int64_t version = 0;
    if (std::string wrong = _version_fault(payload, version); !wrong.empty()) {
        *fault = std::move(wrong);
        return {};
    }
    // A current payload is handed back without running a step or making a deep copy.
    if (version == SCHEMA_VERSION) {
        return payload;
    }
    // The steps work on a deep copy, so the caller's payload stays as it was, even when a later
    // step fails halfway through the chain.
    eng::Dictionary current = payload.deep_copy();
    while (version < SCHEMA_VERSION) {
        const auto found = table.find(version);
        if (found == table.end() || found->second == nullptr) {
            *fault = "missing migration from schema version " + std::to_string(version);
            return {};
        }
        const eng::Variant result = found->second(current);
        if (!result.is_dictionary()) {
            *fault = "migration from schema version " + std::to_string(version) + " returned invalid payload";
            return {};
        }
        const eng::Variant next = result.as_dictionary().get("schema_version", version);
        const int64_t next_version = next.is_number() ? next.as_int() : version;
        // Guards the loop: each pass has to raise the version, so it must end. A step that forgets
        // to write schema_version gets its old number from the fallback above and is stopped here.
        if (next_version <= version) {
            *fault = "migration from schema version " + std::to_string(version) + " did not advance";
            return {};
        }
        // Example: a version 2 save is replaced by the result of step 2, then by that of step 3,
        // and the loop ends when the number reaches SCHEMA_VERSION.
        current = result.as_dictionary();
        version = next_version;
    }
    return current;
}

std::shared_ptr<GameState> RunSaveService::restore_game_state(const eng::Dictionary& payload) {
    std::string refusal;
    std::shared_ptr<GameState> state = _restore(payload, &refusal);
    // For payloads that did not come straight from the file: a refusal is logged and no file is
    // touched. load_game_state sets the file aside for the same refusals.
    if (!state && !refusal.empty()) {
        eng::Log::error(REPORTER, refusal);
    }
    return state;
}

std::shared_ptr<GameState> RunSaveService::_restore(const eng::Dictionary& payload, std::string* refusal) {
    // A current payload (what load_save_payload hands over) is read in place: copying a late
    // run's payload once more would cost as much as restoring it.
    const eng::Variant saved_version = payload.get("schema_version");
    // Decides two things: whether the payload is read in place, and how strictly missing fields
    // are judged. Only an integer counts here; a version stored as a real goes through _migrate,
    // which also accepts it.
    const bool current = saved_version.is_int() && saved_version.as_int() == SCHEMA_VERSION;
    std::string fault;
    const eng::Dictionary upgraded =
        current ? eng::Dictionary() : _migrate(payload, save_migrations(), &fault);
    const eng::Dictionary& migrated = current ? payload : upgraded;
    // Covers a failed migration and an empty payload. For the empty one the fault is blank, and
    // the callers can tell from that whether there is something to report.
    if (migrated.empty()) {
        *refusal = fault;
        return nullptr;
    }
    SaveFieldReader reader(REPORTER);
    SaveLoad load{reader};
    // What this version writes it always writes whole; an older save may lack what came later.
    reader.set_missing_is_damage(current);
    const auto unusable = [&]() -> std::shared_ptr<GameState> {
        *refusal = "unusable save file: " + reader.damage_summary();
        return nullptr;
    };
    reader.unknown_keys(migrated, {"schema_version", "saved_at", "save_point", "flow_state", "run_state",
                                   "items", "peg_layout", "shop_session", "start_roll_results",
                                   "bucket_reward_results", "reward_roll_results"});
    reader.text(migrated, "saved_at");
    reader.text(migrated, "save_point");
    const eng::Dictionary& run_record = reader.object(migrated, "run_state", ESSENTIAL);
    const eng::Array& items = reader.list(migrated, "items", ESSENTIAL);
    // First of two checks. Without a usable run state or item list the rest has nothing to work
    // on, so it stops before anything is built.
    if (reader.damaged()) {
        return unusable();
    }
    auto run_state = std::make_unique<RunState>();
    {
        SaveFieldReader::Scope scope(reader, "run_state");
        read_run_state(load, *run_state, run_record);
    }

    // Made after the run state is filled, because it is given that state. It serves the item pool
    // alone; once the GameState exists, the shop and the result lists use that object's own
    // database.
    const ItemsDatabase catalogue(run_state.get());
    std::set<std::string> restored_ids;
    const size_t item_count = reader.bounded("items", items.size(), MAX_SAVED_ITEMS);
    for (size_t i = 0; i < item_count; ++i) {
        SaveFieldReader::Scope scope(reader, "items", i);
        if (!items[i].is_dictionary()) {
            reader.fault("", items[i], "not an item object; skipped");
            continue;
        }
        const eng::Dictionary& entry = items[i].as_dictionary();
        ItemRef item = read_item(load, entry, catalogue);
        if (!item) {
            const eng::Variant* catalog_id = entry.lookup("catalog_id");
            reader.note("template not found for catalog_id: " +
                        eng::Log::printable(catalog_id != nullptr ? catalog_id->as_string() : std::string()));
            continue;
        }
        // The first item with an id wins. The set also records which items were really restored,
        // which the equipped lists need below.
        if (!restored_ids.insert(item->id()).second) {
            // Every lookup by id, the equipped lists and the layout must name one item each.
            reader.note("dropped item with repeated id: " + eng::Log::printable(item->id()));
            continue;
        }
        run_state->item_pool.push_back(std::move(item));
    }
    // An equipped id that names no item of the save is damage (a ball to launch that was never
    // there); one whose item was left out for a missing template, or named twice, is only dropped.
    const std::set<std::string> saved_ids = saved_item_ids(items, item_count);
    // With items a and b saved, b lacking its template, an equipped list of a, b, a, c ends as a
    // alone: b is dropped quietly, the second a with a note, and c, which the save does not hold,
    // marks the save as damaged.
    for (const auto& equipped :
         {std::pair{&run_state->equipped_ball_ids, "run_state.equipped_ball_ids"},
          std::pair{&run_state->equipped_relic_ids.edit(), "run_state.equipped_relic_ids"}}) {
        // Named apart from the pair: clang-tidy's parser cannot see a structured binding in a lambda.
        std::vector<std::string>* list = equipped.first;
        const char* key = equipped.second;
        std::set<std::string> seen;
        std::erase_if(*list, [&](const std::string& id) {
            if (saved_ids.count(id) == 0) {
                reader.damage(std::string(key) + " names \"" + eng::Log::printable(id) +
                              "\", which is no item of the save");
                return true;
            }
            if (!seen.insert(id).second) {
                reader.note(std::string(key) + " names \"" + eng::Log::printable(id) +
                            "\" twice; once is kept");
                return true;
            }
            return restored_ids.count(id) == 0;
        });
    }
    // Depends on the peg slot count read with the run state. A bad entry here costs its place on
    // the board, not the run.
    restore_peg_layout(reader, *run_state, migrated);
    // Such a run opens on a shop whose Done can never start a round: nothing to play, nothing to
    // buy it back with.
    if (run_state->balls_per_run() < 1) {
        reader.damage("no ball slot");
    }
    // Before the starting roll is done the run has no ball yet and gets one from the roll; past it
    // a run without one has nothing to launch.
    const int64_t saved_flow = reader.integer(migrated, "flow_state", 0, -MAX_NUMBER, MAX_NUMBER);
    // The two states in which a run may lack a ball. The number is compared as saved, because the
    // GameState does not exist yet.
    const bool before_first_ball = saved_flow == static_cast<int64_t>(GameState::FlowState::BOOTSTRAPPING) ||
                                   saved_flow == static_cast<int64_t>(GameState::FlowState::STARTING_ROLL);
    // Looks at the restored pool and not at the save, so a run whose only ball lost its template
    // counts as having none. The pool holds no null entries here, since those were skipped above.
    const bool owns_a_ball =
        std::any_of(run_state->item_pool.begin(), run_state->item_pool.end(),
                    [](const ItemRef& item) { return item->item_type == ItemType::Type::BALL; });
    if (!owns_a_ball && !before_first_ball) {
        reader.damage("no owned ball");
    }
    // Last point where the save can be refused. What goes wrong below, in the shop or the roll
    // results, costs single entries and leaves the run playable.
    if (reader.damaged()) {
        return unusable();
    }

    // Ownership of the run state moves here, so the local pointer is empty from now on and the
    // state is reached through game_state.
    auto game_state = std::make_shared<GameState>(std::move(run_state));
    const eng::Dictionary& shop = reader.object(migrated, "shop_session");
    // An empty record leaves the session as the new GameState made it.
    if (!shop.empty() && game_state->shop_session) {
        SaveFieldReader::Scope scope(reader, "shop_session");
        apply_shop(load, *game_state->shop_session, shop, *game_state->database);
    }
    game_state->restore_flow_state(saved_flow);
    // The item class is taken from the target list. An entry whose template is missing, or whose
    // item is of another class, gives a null pointer in the cast and is left out, so the lists
    // hold no nulls.
    auto read_list = [&](std::string_view key, auto& target) {
        using Element = typename std::remove_reference_t<decltype(target)>::value_type::element_type;
        target.clear();
        const eng::Array& entries = reader.list(migrated, key);
        const size_t count = reader.bounded(key, entries.size(), MAX_SAVED_LIST);
        for (size_t i = 0; i < count; ++i) {
            SaveFieldReader::Scope scope(reader, key, i);
            if (!entries[i].is_dictionary()) {
                reader.fault("", entries[i], "not an item object; skipped");
                continue;
            }
            auto item = std::dynamic_pointer_cast<Element>(
                read_item(load, entries[i].as_dictionary(), *game_state->database));
            if (item) {
                target.push_back(std::move(item));
            }
        }
    };
    // Read last, these lists get what the run state, the item pool and the shop left of the
    // modifier and state budgets.
    read_list("start_roll_results", game_state->start_roll_results);
    read_list("bucket_reward_results", game_state->bucket_reward_results);
    read_list("reward_roll_results", game_state->reward_roll_results);
    return game_state;
}

std::shared_ptr<GameState> RunSaveService::load_game_state() {
    // Restored from the payload as it was written, so that the restore knows an old save (which
    // may lack what came later) from a current one (which always holds every field).
    const eng::Dictionary payload = _read_payload();
    // Null without a new report: either there is no save, or _read_payload has already refused the
    // file.
    if (payload.empty()) {
        return nullptr;
    }
    std::string refusal;
    std::shared_ptr<GameState> game_state = _restore(payload, &refusal);
    // Version faults and damage both end here, and the file is refused once with the reason
    // _restore gave. The payload was not empty, so there is a reason to show.
    if (!game_state) {
        eng::PlainFile::refuse(REPORTER, refusal, file_path(), NEW_RUN);
    }
    return game_state;
}

}  // namespace game
