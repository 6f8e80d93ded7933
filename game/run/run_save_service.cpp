#include "game/run/run_save_service.h"

#include <algorithm>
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
#include "game/run/save_migrations/save_migration_0001_to_0002.h"
#include "game/run/save_migrations/save_migration_0002_to_0003.h"
#include "game/run/save_migrations/save_migration_0003_to_0004.h"
#include "game/run/shop_session.h"

namespace game {

namespace {

constexpr const char* REPORTER = "RunSaveService";

// ---- reading loosely typed values: a wrong type gives the fallback, never a crash ----------

// Clamped so that no saved count, id or level can overflow whatever counts on from it.
int64_t saved_number(const eng::Variant& value) {
    return std::clamp<int64_t>(value.as_int(), -RunSaveService::MAX_SAVED_NUMBER,
                               RunSaveService::MAX_SAVED_NUMBER);
}

int64_t read_int(const eng::Dictionary& data, std::string_view key, int64_t fallback) {
    const eng::Variant* value = data.lookup(eng::Variant(key));
    return value != nullptr && value->is_number() ? saved_number(*value) : fallback;
}

double read_real(const eng::Dictionary& data, std::string_view key, double fallback) {
    const eng::Variant* value = data.lookup(eng::Variant(key));
    // A JSON null (what NaN and infinities become) keeps the fallback too.
    return value != nullptr && value->is_number() ? ScoreValue::finite(value->as_float()) : fallback;
}

bool read_bool(const eng::Dictionary& data, std::string_view key, bool fallback) {
    const eng::Variant* value = data.lookup(eng::Variant(key));
    return value != nullptr && value->is_bool() ? value->as_bool() : fallback;
}

std::string read_string(const eng::Dictionary& data, std::string_view key, const std::string& fallback = "") {
    const eng::Variant* value = data.lookup(eng::Variant(key));
    return value != nullptr && value->is_string() ? value->str() : fallback;
}

const eng::Dictionary& read_dict(const eng::Dictionary& data, std::string_view key) {
    static const eng::Dictionary EMPTY;
    const eng::Variant* value = data.lookup(eng::Variant(key));
    return value != nullptr && value->is_dictionary() ? value->as_dictionary() : EMPTY;
}

const eng::Array& read_array(const eng::Dictionary& data, std::string_view key) {
    static const eng::Array EMPTY;
    const eng::Variant* value = data.lookup(eng::Variant(key));
    return value != nullptr && value->is_array() ? value->as_array() : EMPTY;
}

std::vector<std::string> read_strings(const eng::Dictionary& data, std::string_view key) {
    std::vector<std::string> result;
    for (const eng::Variant& entry : read_array(data, key)) {
        if (entry.is_string()) {
            result.push_back(entry.str());
        }
    }
    return result;
}

eng::Dictionary int_map(const eng::Dictionary& source) {
    eng::Dictionary result;
    for (const auto& [key, value] : source) {
        if (value.is_number()) {
            result.set(key.as_string(), saved_number(value));
        }
    }
    return result;
}

eng::Array string_array(const std::vector<std::string>& values) {
    eng::Array result;
    result.reserve(values.size());
    for (const std::string& value : values) {
        result.push_back(value);
    }
    return result;
}

// ---- modifiers -----------------------------------------------------------------------------

eng::Dictionary stat_modifier_to_dictionary(const StatModifier& modifier) {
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
StatModifierRef stat_modifier_from_dictionary(const std::string& map_key, const eng::Dictionary& data) {
    auto modifier = std::make_shared<StatModifier>();
    modifier->key = map_key;
    modifier->stat_id = read_string(data, "stat_id");
    modifier->operation = read_string(data, "operation", "flat_add");
    modifier->value = read_real(data, "value", 0.0);
    modifier->stacks = read_int(data, "stacks", 0);
    modifier->duration = read_string(data, "duration", "run");
    modifier->source_item_id = read_string(data, "source_item_id");
    modifier->source_catalog_id = read_string(data, "source_catalog_id");
    modifier->source_rule_index = read_int(data, "source_rule_index", -1);
    modifier->target_scope = read_string(data, "target_scope", "self");
    modifier->target_item_id = read_string(data, "target_item_id");
    return modifier;
}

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

RuleValueModifierRef rule_value_modifier_from_dictionary(const std::string& map_key,
                                                         const eng::Dictionary& data) {
    auto modifier = std::make_shared<RuleValueModifier>();
    modifier->key = map_key;
    modifier->target_item_id = read_string(data, "target_item_id");
    modifier->target_catalog_id = read_string(data, "target_catalog_id");
    modifier->target_rule_id = read_string(data, "target_rule_id");
    modifier->value_key = read_string(data, "value_key");
    modifier->operation = read_string(data, "operation", RuleValueModifier::OP_FLAT_ADD);
    modifier->value = read_real(data, "value", 0.0);
    modifier->duration = read_string(data, "duration", RuleValueModifier::DURATION_RUN);
    modifier->source_item_id = read_string(data, "source_item_id");
    modifier->source_rule_id = read_string(data, "source_rule_id");
    modifier->priority = read_int(data, "priority", 0);
    return modifier;
}

eng::Dictionary deck_to_dictionary(const BucketDeck& deck) {
    eng::Dictionary data;
    data.set("draw_pile", string_array(deck.draw_pile));
    data.set("field_pile", string_array(deck.field_pile));
    data.set("discard_pile", string_array(deck.discard_pile));
    data.set("initialized", deck.initialized);
    data.set("progression_batch_index", deck.progression_batch_index);
    return data;
}

std::shared_ptr<BucketDeck> deck_from_dictionary(const eng::Dictionary& data) {
    auto deck = std::make_shared<BucketDeck>();
    // "" only ever marks a consumed field place; in the other piles it would deal a bucket of
    // no definition.
    for (std::string& card : read_strings(data, "draw_pile")) {
        if (!card.empty()) {
            deck->draw_pile.push_back(std::move(card));
        }
    }
    deck->field_pile = read_strings(data, "field_pile");
    for (std::string& card : read_strings(data, "discard_pile")) {
        if (!card.empty()) {
            deck->discard_pile.push_back(std::move(card));
        }
    }
    deck->initialized = read_bool(data, "initialized", false);
    deck->progression_batch_index =
        std::clamp<int64_t>(read_int(data, "progression_batch_index", 0), 0,
                            static_cast<int64_t>(BucketDeck::progression_batches().size()));
    return deck;
}

}  // namespace

// ---- names and paths ------------------------------------------------------------------------

const char* RunSaveService::save_point_name(SavePoint save_point) {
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
    static const MigrationTable TABLE = {
        {1, &SaveMigration0001To0002::migrate},
        {2, &SaveMigration0002To0003::migrate},
        {3, &SaveMigration0003To0004::migrate},
    };
    return TABLE;
}

std::string RunSaveService::file_path() {
    return eng::Paths::user_path(SAVE_PATH);
}

void RunSaveService::_move_aside(const std::string& path) {
    std::string target = path + ".corrupt";
    for (int n = 2; eng::Files::exists(target); ++n) {
        target = path + ".corrupt." + std::to_string(n);
    }
    if (eng::Files::rename(path, target)) {
        eng::Log::warning(REPORTER, "moved unusable save file aside: " + target);
    }
}

// ---- items ----------------------------------------------------------------------------------

eng::Dictionary RunSaveService::item_to_dictionary(Item& item, const RunState* run_state) {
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
    const std::string catalog_id = read_string(data, "catalog_id");
    ItemRef definition = catalog_id.empty() ? nullptr : database.get_template_by_catalog_id(catalog_id);
    if (!definition) {
        return nullptr;
    }
    ItemRef item = definition->clone_item();
    const std::string id = read_string(data, "id");
    if (!id.empty()) {
        item->item_instance_id = id;
        Item::ensure_id_counter_above(id);
    }
    item->multiplier_value = read_real(data, "multiplier_value", item->multiplier_value);
    item->level = read_int(data, "level", item->level);
    if (item->catalog_id == TWO_DOLLAR_STORE_CATALOG_ID) {
        item->level = 1;
    }
    item->times_used = read_int(data, "times_used", item->times_used);
    item->imperishable_charges =
        std::max<int64_t>(read_int(data, "imperishable_charges", item->imperishable_charges), 0);
    item->shop_purchase_price = read_real(data, "shop_purchase_price", item->shop_purchase_price);
    if (const eng::Variant* saved = data.lookup("rule_state"); saved != nullptr && saved->is_array()) {
        const eng::Array& slots = saved->as_array();
        const size_t count = std::min<size_t>(slots.size(), static_cast<size_t>(Item::MAX_RULE_STATE_SLOTS));
        item->rule_state.assign(count, eng::Dictionary());
        for (size_t i = 0; i < count; ++i) {
            if (slots[i].is_dictionary()) {
                item->rule_state[i] = slots[i].as_dictionary();
            }
        }
    }
    auto* peg = dynamic_cast<PegItem*>(item.get());
    const eng::Dictionary& stat_block = read_dict(data, "stat_block");
    if (!stat_block.empty()) {
        StatBlock& block = item->ensure_stat_block();
        for (const auto& [stat, value] : read_dict(stat_block, "base_values")) {
            const std::string stat_id = stat.as_string();
            if (value.is_number() && (peg == nullptr || stat_id != StatId::SCORE)) {
                block.set_base_value(stat_id, ScoreValue::finite(value.as_float()));
            }
        }
        for (const auto& [key, value] : read_dict(stat_block, "local_modifiers")) {
            if (!value.is_dictionary()) {
                continue;
            }
            StatModifierRef modifier = stat_modifier_from_dictionary(key.as_string(), value.as_dictionary());
            if (peg == nullptr || modifier->stat_id != StatId::SCORE) {
                block.set_modifier(modifier);
            }
        }
    }
    if (peg != nullptr) {
        peg->health = read_real(data, "peg_health", peg->health);
        peg->max_health = read_real(data, "peg_max_health", peg->max_health);
        peg->has_health = read_bool(data, "peg_has_health", peg->has_health);
    }
    if (auto* ball = dynamic_cast<BallItem*>(item.get())) {
        constexpr int64_t MAX_REFIRES = BallItem::MAX_REGENERATION_REFIRES;
        ball->damage = read_real(data, "ball_damage", ball->damage);
        ball->destroyed = read_bool(data, "ball_destroyed", ball->destroyed);
        ball->regeneration_refires_this_round = std::clamp<int64_t>(
            read_int(data, "regeneration_refires_this_round", ball->regeneration_refires_this_round), 0,
            MAX_REFIRES);
        const int64_t pending = std::clamp<int64_t>(
            read_int(data, "pending_regeneration_refires", ball->pending_regeneration_refires), 0,
            MAX_REFIRES);
        ball->pending_regeneration_refires =
            std::min(pending, MAX_REFIRES - ball->regeneration_refires_this_round);
    }
    return item;
}

// ---- run state ------------------------------------------------------------------------------

eng::Dictionary RunSaveService::run_state_to_dictionary(const RunState& run_state) {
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
    run_state.run_seed =
        std::clamp<int64_t>(read_int(data, "run_seed", 0), 0, RunState::CONTENT_SEED_MOD - 1);
    run_state.content_roll_counters = int_map(read_dict(data, "content_roll_counters"));
    const int64_t legacy_slots = read_int(data, "balls_per_run", RunState::DEFAULT_BALLS_PER_RUN);
    const int64_t base = read_int(data, "base_balls_per_run", legacy_slots);
    // The bonus is not clamped by the run itself, only the sum is; keep it in a range where the
    // sum cannot overflow.
    const int64_t bonus = std::clamp<int64_t>(read_int(data, "ball_slot_bonus", 0),
                                              -RunState::MAX_BALLS_PER_RUN, RunState::MAX_BALLS_PER_RUN);
    run_state.set_ball_slot_state(base, bonus);
    run_state.relic_slots =
        std::clamp<int64_t>(read_int(data, "relic_slots", RunState::RELIC_SLOTS), 0, RunState::RELIC_SLOTS);
    run_state.total_peg_slots =
        std::clamp<int64_t>(read_int(data, "total_peg_slots", RunState::DEFAULT_TOTAL_PEG_SLOTS), 0,
                            RunState::DEFAULT_TOTAL_PEG_SLOTS);
    run_state.current_level = Progression::clamp_level(read_int(data, "current_level", 1));
    run_state.level_round = Progression::clamp_round(read_int(data, "level_round", 1));
    run_state.score = ScoreValue::from_variant(data.get("score", 0.0));
    run_state.wallet_cash = read_real(data, "wallet_cash", 0.0);
    run_state.luck = read_real(data, "luck", 0.0);
    run_state.seen_permanent_item_counts = int_map(read_dict(data, "seen_permanent_item_counts"));
    run_state.seen_once_offer_item_counts = int_map(read_dict(data, "seen_once_offer_item_counts"));
    run_state.round_cash_earned = read_real(data, "round_cash_earned", 0.0);
    run_state.cash_cap_bonus = read_real(data, "cash_cap_bonus", 0.0);
    run_state.bumps_this_round = read_int(data, "bumps_this_round", 0);
    run_state.bumps_highest_this_run = read_int(data, "bumps_highest_this_run", 0);
    run_state.gem_level_gain_total = read_int(data, "gem_level_gain_total", 0);
    run_state.equipped_ball_ids = read_strings(data, "equipped_ball_ids");
    run_state.trim_equipped_balls_to_slot_limit();
    run_state.equipped_relic_ids = read_strings(data, "equipped_relic_ids");
    const eng::Dictionary& deck = read_dict(data, "bucket_deck");
    run_state.bucket_deck = deck.empty() ? std::make_shared<BucketDeck>() : deck_from_dictionary(deck);
    RuleValueStore& rule_values = run_state.ensure_rule_value_store();
    for (const auto& [key, value] : read_dict(data, "rule_value_modifiers")) {
        if (value.is_dictionary()) {
            rule_values.set_modifier(
                rule_value_modifier_from_dictionary(key.as_string(), value.as_dictionary()));
        }
    }
    run_state.ensure_gameplay_state_store().restore_from_dictionary(read_dict(data, "gameplay_states"));
    StatModifierRegistry& registry = run_state.ensure_stat_modifier_registry();
    for (const auto& [key, value] : read_dict(data, "global_modifiers")) {
        if (value.is_dictionary()) {
            registry.set_global_modifier(
                stat_modifier_from_dictionary(key.as_string(), value.as_dictionary()));
        }
    }
    run_state.skip_default_pegs = true;
}

void RunSaveService::_restore_peg_layout(RunState& run_state, const eng::Variant& layout) {
    if (!layout.is_array()) {
        return;
    }
    std::set<int64_t> taken_slots;
    std::set<std::string> placed_ids;
    for (const eng::Variant& entry : layout.as_array()) {
        if (!entry.is_dictionary()) {
            continue;
        }
        const eng::Dictionary& data = entry.as_dictionary();
        const eng::Variant id_value = data.get(RunState::ITEM_ID, "");
        const std::string item_id = id_value.is_string() ? id_value.str() : id_value.as_string();
        const int64_t position = read_int(data, RunState::POSITION, -1);
        // A slot off the board, a second peg on one slot or one peg on two slots would each make
        // the board index past its slots or lay one item twice.
        if (position < 0 || position >= run_state.total_peg_slots || taken_slots.count(position) > 0 ||
            placed_ids.count(item_id) > 0) {
            eng::Log::warning(REPORTER, "dropped invalid peg layout entry: " + item_id);
            continue;
        }
        taken_slots.insert(position);
        placed_ids.insert(item_id);
        run_state.peg_layout.push_back({item_id, position});
    }
}

// ---- shop -----------------------------------------------------------------------------------

eng::Dictionary RunSaveService::_shop_to_dictionary(const ShopSession& shop, const RunState* run_state) {
    eng::Dictionary data;
    data.set("free_offer_index", shop.free_offer_index);
    data.set("refresh_cost", shop.refresh_cost);
    data.set("offer_refresh_count", shop.offer_refresh_count);
    eng::Array sold;
    eng::Array offers;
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

void RunSaveService::_apply_shop(ShopSession& shop, const eng::Dictionary& data,
                                 const ItemsDatabase& database) {
    const int64_t saved_free = read_int(data, "free_offer_index", -1);
    shop.refresh_cost = read_real(data, "refresh_cost", 0.0);
    shop.offer_refresh_count = std::max<int64_t>(read_int(data, "offer_refresh_count", 0), 0);
    const eng::Array& sold = read_array(data, "offer_sold");
    shop.offer_items.clear();
    shop.offer_sold.clear();
    shop.free_offer_index = -1;
    int64_t saved_index = 0;
    for (const eng::Variant& entry : read_array(data, "offer_items")) {
        ItemRef offer =
            entry.is_dictionary() ? item_from_dictionary(entry.as_dictionary(), database) : nullptr;
        if (offer) {
            // The flag and the free mark belong to this offer; an offer dropped for a missing
            // template takes both with it, so the rest keep theirs.
            const eng::Variant& flag = sold.get(saved_index);
            if (saved_index == saved_free) {
                shop.free_offer_index = static_cast<int64_t>(shop.offer_items.size());
            }
            shop.offer_items.push_back(std::move(offer));
            shop.offer_sold.push_back(flag.is_bool() && flag.as_bool());
        }
        ++saved_index;
    }
}

// ---- the file -------------------------------------------------------------------------------

eng::Dictionary RunSaveService::make_save_payload(const GameState& game_state, SavePoint save_point) const {
    const RunState* run_state = game_state.run_state.get();
    eng::Dictionary payload;
    payload.set("schema_version", SCHEMA_VERSION);
    payload.set("saved_at", eng::Clock::local_iso());
    payload.set("save_point", save_point_name(save_point));
    payload.set("flow_state", static_cast<int64_t>(game_state.flow_state()));
    if (run_state == nullptr) {
        return payload;
    }
    payload.set("run_state", run_state_to_dictionary(*run_state));
    eng::Array items;
    items.reserve(run_state->item_pool.size());
    for (const ItemRef& item : run_state->item_pool) {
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
    CollectionProgressService::merge_run_discoveries(*game_state->run_state);
    const eng::Dictionary payload = make_save_payload(*game_state, save_point);
    eng::JsonStyle style;
    style.indent_tabs = true;
    const std::string path = file_path();
    // Only the text is made here; the file writer does the disk work off the frame.
    eng::BackgroundFileWriter::write_user_file(path, eng::Json::stringify(payload, style), REPORTER,
                                               "failed to write save file: " + path);
    // A save point is where a kill should lose nothing: the best score and the collection held
    // back by the writer's interval go out now too.
    eng::BackgroundFileWriter::hurry();
}

bool RunSaveService::has_save() const {
    const std::string path = file_path();
    eng::BackgroundFileWriter::flush(path);
    if (!eng::Files::exists(path)) {
        return false;
    }
    if (!eng::Files::regular_file_size(path)) {
        eng::Log::error(REPORTER, "save file is not a regular file: " + path);
        _move_aside(path);
        return false;
    }
    return true;
}

void RunSaveService::delete_save() {
    const std::string path = file_path();
    eng::BackgroundFileWriter::discard(path);
    if (eng::Files::exists(path)) {
        eng::Files::remove_file(path);
    }
}

eng::Dictionary RunSaveService::load_save_payload() {
    const std::string path = file_path();
    if (!has_save()) {
        return {};
    }
    if (const std::optional<uint64_t> size = eng::Files::regular_file_size(path);
        size && *size > MAX_SAVE_BYTES) {
        eng::Log::error(REPORTER, "save file too large: " + std::to_string(*size) + " bytes");
        _move_aside(path);
        return {};
    }
    std::string refusal;
    const std::optional<std::string> text = eng::Paths::read_user_file(path, &refusal);
    if (!text) {
        eng::Log::error(REPORTER,
                        "cannot read save file: " + path + (refusal.empty() ? "" : " (" + refusal + ")"));
        return {};
    }
    const std::optional<eng::Variant> parsed = eng::Json::parse(*text);
    if (!parsed || !parsed->is_dictionary()) {
        eng::Log::error(REPORTER, "failed to parse save file");
        _move_aside(path);
        return {};
    }
    if (parsed->as_dictionary().empty()) {
        eng::Log::error(REPORTER, "save file is empty");
        _move_aside(path);
        return {};
    }
    eng::Dictionary migrated = _migrate_payload(parsed->as_dictionary());
    if (migrated.empty()) {
        // Kept for whoever can read it (a newer build); the next save point starts afresh.
        _move_aside(path);
    }
    return migrated;
}

eng::Dictionary RunSaveService::_migrate_payload(const eng::Dictionary& payload,
                                                 const MigrationTable& table) {
    if (payload.empty()) {
        return {};
    }
    const eng::Variant saved_version = payload.get("schema_version", int64_t{1});
    if (!saved_version.is_number()) {
        eng::Log::error(REPORTER, "schema version is not a number: " + eng::Json::stringify(saved_version));
        return {};
    }
    int64_t version = saved_version.as_int();
    if (version > SCHEMA_VERSION) {
        eng::Log::error(REPORTER, "incompatible schema version: " + saved_version.as_string());
        return {};
    }
    if (version == SCHEMA_VERSION) {
        return payload;
    }
    eng::Dictionary current = payload.deep_copy();
    while (version < SCHEMA_VERSION) {
        const auto found = table.find(version);
        if (found == table.end() || found->second == nullptr) {
            eng::Log::error(REPORTER, "missing migration from schema version " + std::to_string(version));
            return {};
        }
        const eng::Variant result = found->second(current);
        if (!result.is_dictionary()) {
            eng::Log::error(REPORTER, "migration from schema version " + std::to_string(version) +
                                          " returned invalid payload");
            return {};
        }
        const eng::Variant next = result.as_dictionary().get("schema_version", version);
        const int64_t next_version = next.is_number() ? next.as_int() : version;
        if (next_version <= version) {
            eng::Log::error(REPORTER,
                            "migration from schema version " + std::to_string(version) + " did not advance");
            return {};
        }
        current = result.as_dictionary();
        version = next_version;
    }
    return current;
}

std::shared_ptr<GameState> RunSaveService::restore_game_state(const eng::Dictionary& payload) {
    // A current payload (what load_save_payload hands over) is read in place: copying a late
    // run's payload once more would cost as much as restoring it.
    const eng::Variant saved_version = payload.get("schema_version");
    const bool current = saved_version.is_int() && saved_version.as_int() == SCHEMA_VERSION;
    const eng::Dictionary upgraded = current ? eng::Dictionary() : _migrate_payload(payload);
    const eng::Dictionary& migrated = current ? payload : upgraded;
    if (migrated.empty()) {
        return nullptr;
    }
    if (const std::string fault = _payload_fault(migrated); !fault.empty()) {
        eng::Log::error(REPORTER, "unusable save file: " + fault);
        return nullptr;
    }
    auto run_state = std::make_unique<RunState>();
    fill_run_state(*run_state, read_dict(migrated, "run_state"));

    const ItemsDatabase catalogue(run_state.get());
    std::set<std::string> restored_ids;
    for (const eng::Variant& entry : read_array(migrated, "items")) {
        if (!entry.is_dictionary()) {
            continue;
        }
        ItemRef item = item_from_dictionary(entry.as_dictionary(), catalogue);
        if (!item) {
            eng::Log::warning(REPORTER, "template not found for catalog_id: " +
                                            read_string(entry.as_dictionary(), "catalog_id"));
            continue;
        }
        if (!restored_ids.insert(item->id()).second) {
            // Every lookup by id, the equipped lists and the layout must name one item each.
            eng::Log::warning(REPORTER, "dropped item with repeated id: " + item->id());
            continue;
        }
        run_state->item_pool.push_back(std::move(item));
    }
    // An equipped id that names no restored item, or names one twice, would launch a ball that
    // is not there or the same ball twice.
    for (std::vector<std::string>* equipped :
         {&run_state->equipped_ball_ids, &run_state->equipped_relic_ids}) {
        std::set<std::string> seen;
        std::erase_if(*equipped, [&](const std::string& id) {
            return restored_ids.count(id) == 0 || !seen.insert(id).second;
        });
    }
    _restore_peg_layout(*run_state, migrated.get("peg_layout"));
    // Such a run opens on a shop whose Done can never start a round: nothing to play, nothing to
    // buy it back with.
    if (run_state->balls_per_run() < 1) {
        eng::Log::error(REPORTER, "unusable save file: no ball slot");
        return nullptr;
    }
    // Before the starting roll is done the run has no ball yet and gets one from the roll; past it
    // a run without one has nothing to launch.
    const int64_t saved_flow = read_int(migrated, "flow_state", 0);
    const bool before_first_ball = saved_flow == static_cast<int64_t>(GameState::FlowState::BOOTSTRAPPING) ||
                                   saved_flow == static_cast<int64_t>(GameState::FlowState::STARTING_ROLL);
    const bool owns_a_ball =
        std::any_of(run_state->item_pool.begin(), run_state->item_pool.end(),
                    [](const ItemRef& item) { return item->item_type == ItemType::Type::BALL; });
    if (!owns_a_ball && !before_first_ball) {
        eng::Log::error(REPORTER, "unusable save file: no owned ball");
        return nullptr;
    }

    auto game_state = std::make_shared<GameState>(std::move(run_state));
    const eng::Dictionary& shop = read_dict(migrated, "shop_session");
    if (!shop.empty() && game_state->shop_session) {
        _apply_shop(*game_state->shop_session, shop, *game_state->database);
    }
    game_state->restore_flow_state(read_int(migrated, "flow_state", 0));
    auto read_list = [&](std::string_view key, auto& target) {
        using Element = typename std::remove_reference_t<decltype(target)>::value_type::element_type;
        target.clear();
        for (const eng::Variant& entry : read_array(migrated, key)) {
            if (!entry.is_dictionary()) {
                continue;
            }
            auto item = std::dynamic_pointer_cast<Element>(
                item_from_dictionary(entry.as_dictionary(), *game_state->database));
            if (item) {
                target.push_back(std::move(item));
            }
        }
    };
    read_list("start_roll_results", game_state->start_roll_results);
    read_list("bucket_reward_results", game_state->bucket_reward_results);
    read_list("reward_roll_results", game_state->reward_roll_results);
    return game_state;
}

std::string RunSaveService::_payload_fault(const eng::Dictionary& payload) {
    // A present key of the wrong type would read as defaults and quietly empty the run.
    const eng::Variant* run_state = payload.lookup("run_state");
    if (run_state == nullptr) {
        return "no run_state";
    }
    if (!run_state->is_dictionary()) {
        return "run_state is not an object";
    }
    if (const eng::Variant* items = payload.lookup("items"); items == nullptr || !items->is_array()) {
        return items == nullptr ? "no items" : "items is not a list";
    }
    return "";
}

std::shared_ptr<GameState> RunSaveService::load_game_state() {
    if (!has_save()) {
        return nullptr;
    }
    const eng::Dictionary payload = load_save_payload();
    if (payload.empty()) {
        return nullptr;
    }
    std::shared_ptr<GameState> game_state = restore_game_state(payload);
    if (!game_state) {
        _move_aside(file_path());
    }
    return game_state;
}

}  // namespace game
