/*
 * Provides the actors and the board that action resolvers and handlers work against, with no scene
 * or physics behind them. A test fills the containers and scripted answers, hands over the board,
 * and then reads the log, the texts and the counters. Code under test reaches each sub-runtime
 * through an accessor that returns the same board, so all of them share one state. Some calls
 * really change that state, such as peg levels, bucket marks, cash and cleared pegs; many others
 * are just logged or give back a prepared answer.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/dictionary.h"
#include "engine/core/math.h"
#include "engine/core/object_id.h"
#include "engine/core/rng.h"
#include "engine/core/translation.h"
#include "game/actions/action_frame.h"
#include "game/actions/action_runtime.h"
#include "game/actions/board/ball_physics_actor.h"
#include "game/actions/board/board_ball_services.h"
#include "game/actions/board/board_bucket_field.h"
#include "game/actions/board/board_destroy_services.h"
#include "game/actions/board/board_feedback.h"
#include "game/actions/board/board_peg_field.h"
#include "game/actions/board/board_round_services.h"
#include "game/actions/board/board_score.h"
#include "game/actions/command_dispatch/board_action_services.h"
#include "game/actions/command_dispatch/board_command_scheduler.h"
#include "game/actions/command_dispatch/gameplay_command.h"
#include "game/core/vfx_handle.h"
#include "game/items/ball_actor.h"
#include "game/items/ball_item.h"
#include "game/items/bucket_actor.h"
#include "game/items/bucket_deck.h"
#include "game/items/bucket_item.h"
#include "game/items/peg_actor.h"
#include "game/items/peg_item.h"
#include "game/items/relic_item.h"
#include "game/items/run_state.h"
#include "game/items/stat_modifier_registry.h"

namespace test {

/// A ball actor for resolver and handler tests: an eng::Object with plain physics fields.
class ResolverFakeBall : public eng::Object, public game::BallActor, public game::BallPhysicsActor {
public:
    // Null until the test sets it, which lets a test try a ball that carries no item.
    std::shared_ptr<game::BallItem> carried_item;
    int64_t bumps = 0;
    eng::Vector2 position{0.0f, 0.0f};
    eng::Vector2 velocity{0.0f, 0.0f};
    double gravity = 1.0;
    double bounce = 1.0;
    bool collisions_suspended = false;
    bool speed_charge_stopped = false;
    double paused_for = 0.0;
    // Stays unset until a pause passes a velocity, so a test can tell that none was given.
    eng::Vector2 resume_velocity = eng::Vector2::unset();
    double projectile_speed = 0.0;
    /// False while the ball is meant to be still falling.
    bool landed = true;

    std::shared_ptr<game::BallItem> item() const override { return carried_item; }
    bool has_landed_in_bucket() const override { return landed; }
    // Code that goes from a ball to its board finds none here, so a test must hand the board over
    // by another way.
    game::GameplayBoard* board() const override { return nullptr; }
    int64_t bumps_this_fire() const override { return bumps; }
    eng::Vector2 get_global_position() const override { return position; }

    eng::Vector2 get_linear_velocity() const override { return velocity; }
    void set_linear_velocity(eng::Vector2 value) override { velocity = value; }
    double get_gravity_scale() const override { return gravity; }
    void set_gravity_scale(double scale) override { gravity = scale; }
    double get_bounce_multiplier() const override { return bounce; }
    void set_bounce_multiplier(double multiplier) override { bounce = multiplier; }
    // The multiplier is a plain field, so there is no physics material to bring up to date.
    void refresh_physics_bounce() override {}
    void suspend_collisions() override { collisions_suspended = true; }
    // Records the request and nothing more: `velocity` keeps its value and no time runs, so the
    // resume velocity is never applied by the fake.
    void pause_physics_for(double duration, eng::Vector2 resume) override {
        paused_for = duration;
        resume_velocity = resume;
    }
    // Just the flight speed is kept; `velocity` does not change, so a test checks
    // `projectile_speed` to see that a launch was asked for.
    void start_directed_projectile(double flight_speed, int64_t, double, double, double, double, double, bool,
                                   bool, double, bool) override {
        projectile_speed = flight_speed;
    }
    void stop_speed_charge() override { speed_charge_stopped = true; }
};

/// A peg slot for resolver and handler tests.
class ResolverFakePeg : public eng::Object, public game::PegActor {
public:
    std::shared_ptr<game::PegItem> item;
    int64_t slot = 0;
    eng::Vector2 position{0.0f, 0.0f};

    std::shared_ptr<game::PegItem> peg_item() const override { return item; }
    int64_t slot_index() const override { return slot; }
    eng::Vector2 get_global_position() const override { return position; }
    // A slot is empty in two ways: it has no item, as after `clear_peg`, or its item carries the
    // empty-slot flag. The null test must come first, because the flag is read through the item.
    bool is_board_empty_slot() const override { return !item || item->board_slot_empty; }
    bool disabled = false;
    bool is_disabled() const override { return disabled; }
};

/// A field bucket for resolver and handler tests; feedback points follow the real layout.
class ResolverFakeBucket : public eng::Object, public game::BucketActor {
public:
    std::shared_ptr<game::BucketItem> item;
    eng::Vector2 position{0.0f, 0.0f};

    std::shared_ptr<game::BucketItem> bucket_item() const override { return item; }
    eng::Vector2 get_global_position() const override { return position; }
    // The empty bucket is itself an item with its own catalogue id, so a non-null item alone does
    // not mean there is a reward.
    bool has_reward_item() const override { return item && item->catalog_id != "bucket.empty"; }
    // With the bucket at (100, 500), score text goes to (100, 480) and money text to (100, 506),
    // so a test can tell the two by position.
    eng::Vector2 get_score_feedback_position() const override { return {position.x, position.y - 20.0f}; }
    eng::Vector2 get_money_feedback_position() const override { return {position.x, position.y + 6.0f}; }
};

/// The whole board runtime as one recording fake: every sub-runtime is this object, and each can
/// be switched off (its accessor then gives null, as on the loadout runtime). Calls are logged as
/// short texts in `log`; the feedback texts shown are in `texts`.
class ResolverFakeBoard : public game::ActionRuntime,
                          public game::BoardCommandScheduler,
                          public game::BoardDestroyServices,
                          public game::BoardActionServices,
                          public game::BoardBallServices,
                          public game::BoardPegField,
                          public game::BoardBucketField,
                          public game::BoardFeedback,
                          public game::BoardScore,
                          public game::BoardRoundServices {
public:
    struct Text {
        std::string text;
        eng::Vector2 position;
    };
    // A command handed over for later, with the action it came from. The fake never runs it; a
    // test that wants its effect must execute it itself.
    struct QueuedMutation {
        game::GameplayCommandRef command;
        int64_t source_action_id;
    };

    /// Where and with what the last effect was asked for.
    eng::Vector2 last_vfx_position = eng::Vector2::unset();
    eng::Dictionary last_vfx_params;

    // Switches.
    bool has_scheduler = true;
    // These switches change what the accessors return and nothing else: state and log stay in
    // place, and a pointer fetched earlier still works after its switch goes off.
    bool has_destroy = true;
    bool has_actions = true;
    bool has_balls = true;
    bool has_pegs = true;
    bool has_buckets = true;
    bool has_feedback = true;
    bool has_score = true;
    bool has_rounds = true;
    // Off, `get_item_template` finds nothing even when `templates` is filled; `find_item_by_id`
    // goes on working, since it searches the run's own pool.
    bool has_catalog = true;
    bool offer_event_relics = true;

    // State the test arranges.
    game::RunState run;
    // False makes `run_state` and the modifier registry null, but `run` still exists, and
    // `add_item_to_run` still writes to it.
    bool run_present = true;
    std::vector<std::shared_ptr<game::BallItem>> balls_equipped;
    std::vector<std::shared_ptr<game::RelicItem>> relics_equipped;
    std::vector<std::shared_ptr<game::RelicItem>> relics_in_bag;
    // Plain pointers the board does not own, so the test must keep the pegs alive as long as the
    // board uses them. The same goes for the buckets below. Null entries are allowed in the gem
    // and bucket searches.
    std::vector<game::PegActor*> peg_container;
    std::vector<game::BucketActor*> bucket_container;
    /// The catalogue's definitions by catalogue id (`get_item_template`).
    std::map<std::string, game::ItemRef, std::less<>> templates;
    // Does not move by itself; the test sets it when code compares frames.
    int64_t physics_frame = 0;
    // The scheduler's answers are set by hand. Queueing a command does not turn them on, and
    // nothing here turns them off.
    bool queue_world = false;
    bool queue_generation = false;
    bool flushing = false;
    bool generation_pressure = false;
    bool split_over_limit = false;
    int64_t current_action_id = 0;
    // Raised by each queued refire, and free for a test to preset when it needs a board that
    // already has some waiting.
    int64_t refires_queued = 0;
    /// Ball items the board already holds a refire for.
    std::vector<const game::BallItem*> pending_refire_items;
    // What `add_capped_cash` may still grant. Gains use it up, and losses do not give it back.
    double cash_room = 1.0e9;
    double wallet = 0.0;
    double score = 0.0;
    int64_t extra_gem_levels = 0;
    /// What the board's rule queries answer for the owned MONEY items; none = no queries.
    std::optional<int64_t> owned_money_items;
    // Handed back by every temporary spawn until the test changes it; null plays a spawn that
    // yields no ball.
    game::BallActor* next_spawned_ball = nullptr;
    // One mark at a time for the whole field; the multiplier and source below have meaning only
    // while this is not null.
    game::BucketActor* marked_bucket = nullptr;
    double marked_multiplier = 1.0;
    game::ItemRef marked_source;
    eng::Dictionary demon_result;
    // The prepared answer of `empty_lowest_positive_buckets`, given whatever count is asked for.
    std::vector<game::BucketActor*> emptied_buckets;
    bool replace_field_result = true;

    // What happened.
    std::vector<std::string> log;
    std::vector<Text> texts;
    std::vector<QueuedMutation> mutations;
    std::vector<game::ItemRef> added_items;
    std::vector<game::ItemRef> upgraded;
    // One inner list per recording call, so the grouping of the entries can be checked as well as
    // their content.
    std::vector<std::vector<eng::Dictionary>> attribution_records;
    int64_t gem_level_gain = 0;
    int64_t generated_layers = 0;
    int64_t actions_processed = 0;
    int64_t commands_committed = 0;
    // A full copy of the last request, because the log line names just the ball's id.
    BoardBallServices::TempSpawn last_spawn;
    /// The handle of the last awaited effect; it stays open until the test completes it.
    game::VfxHandleRef last_vfx_handle;

    // Compares whole entries: "vfx" does not find "vfx:spark", so a test must spell out the
    // suffixes too.
    bool logged(std::string_view entry) const {
        for (const std::string& line : log) {
            if (line == entry) {
                return true;
            }
        }
        return false;
    }
    bool shown(std::string_view text) const {
        for (const Text& shown_text : texts) {
            if (shown_text.text == text) {
                return true;
            }
        }
        return false;
    }

    // ---- GameplayBoard ----
    game::StatModifierRegistry* get_stat_modifier_registry() override {
        return run_present ? &run.ensure_stat_modifier_registry() : nullptr;
    }
    game::BoardActions* actions() override { return nullptr; }

    // ---- ActionRuntime ----
    game::RunState* run_state() override { return run_present ? &run : nullptr; }
    bool has_database() override { return has_catalog; }
    // Goes through the pool in order and returns the first match; null entries are skipped and an
    // unknown id gives null.
    game::ItemRef find_item_by_id(std::string_view item_id) override {
        for (const game::ItemRef& item : run.item_pool) {
            if (item && item->id() == item_id) {
                return item;
            }
        }
        return nullptr;
    }
    game::ItemRef get_item_template(std::string_view catalog_id) override {
        // The map's transparent comparison lets the view be looked up without building a string.
        // With the catalogue off, the end iterator takes the same path as an unknown id.
        const auto found = has_catalog ? templates.find(catalog_id) : templates.end();
        return found != templates.end() ? found->second : nullptr;
    }
    std::vector<std::shared_ptr<game::BallItem>> equipped_balls() override { return balls_equipped; }
    std::vector<std::shared_ptr<game::RelicItem>> equipped_relics() override { return relics_equipped; }
    std::vector<std::shared_ptr<game::RelicItem>> active_bag_relics() override { return relics_in_bag; }
    bool offers_event_relics() override { return offer_event_relics; }
    // The equipped list again, without the bag relics. `offer_event_relics` does not empty it, so
    // a caller has to ask `offers_event_relics` first.
    std::vector<std::shared_ptr<game::RelicItem>> event_relics() override { return relics_equipped; }
    std::vector<game::PegActor*> peg_container_nodes() override { return peg_container; }
    std::vector<game::BucketActor*> bucket_container_nodes() override { return bucket_container; }
    int64_t physics_frame_counter() override { return physics_frame; }
    void add_item_to_run(game::ItemRef item) override {
        run.item_pool.push_back(item);
        // The pool gets its copy first and the parameter is moved last; in the other order the
        // pool would receive an emptied reference.
        added_items.push_back(std::move(item));
    }
    void emit_item_fly_to_bag_requested(const game::ItemRef&, eng::Vector2) override {
        log.push_back("fly_to_bag");
    }
    // Reports success for any id and leaves the relic lists as they are, so a later query still
    // finds the relic.
    bool remove_relic_from_run(const std::string& relic_id) override {
        log.push_back("remove_relic:" + relic_id);
        return true;
    }
    // Each accessor gives this object under another interface, so a call made through one of them
    // is visible through all the others.
    game::BoardCommandScheduler* commands() override { return has_scheduler ? this : nullptr; }
    game::BoardDestroyServices* destroy() override { return has_destroy ? this : nullptr; }
    game::BoardActionServices* action_services() override { return has_actions ? this : nullptr; }
    game::BoardBallServices* balls() override { return has_balls ? this : nullptr; }
    game::BoardPegField* pegs() override { return has_pegs ? this : nullptr; }
    game::BoardBucketField* buckets() override { return has_buckets ? this : nullptr; }
    game::BoardFeedback* feedback() override { return has_feedback ? this : nullptr; }
    game::BoardScore* round_score() override { return has_score ? this : nullptr; }
    game::BoardRoundServices* rounds() override { return has_rounds ? this : nullptr; }

    // ---- BoardCommandScheduler ----
    bool should_queue_world_mutation() override { return queue_world; }
    bool should_queue_generation_mutation() override { return queue_generation; }
    bool is_flushing_world_mutations() override { return flushing; }
    void queue_world_mutation(game::GameplayCommandRef command, int64_t source_action_id) override {
        // The type name must be read before the move on the next line empties `command`. A null
        // command is logged with nothing after the colon, and is queued as well.
        log.push_back("queue_world:" + (command ? command->type_name() : std::string()));
        mutations.push_back({std::move(command), source_action_id});
    }
    bool is_over_limit_split_spawn_command(const game::GameplayCommand&) override { return split_over_limit; }
    bool is_ball_generation_pressure_active() override { return generation_pressure; }
    void record_generation_saturation_drop() override { log.push_back("saturation_drop"); }
    int64_t current_resolver_action_id() override { return current_action_id; }
    void start_delayed_spawn_with_vfx(game::GameplayCommandRef, int64_t) override {
        log.push_back("delayed_spawn");
    }
    // Notes the call and raises the count, but does not add the ball to `pending_refire_items`; a
    // test for duplicates fills that list itself.
    void queue_refire_ball_item_after_land(std::shared_ptr<game::BallItem>, eng::Vector2,
                                           const std::vector<game::StatModifierRef>&,
                                           const std::vector<std::shared_ptr<game::RuleValueModifier>>&,
                                           bool exclude_multiplier) override {
        // The ending tells whether the multiplier was to be left out, which makes the two cases
        // separate entries for `logged`.
        log.push_back(exclude_multiplier ? "echo_refire:exclude" : "echo_refire");
        ++refires_queued;
    }
    int64_t queued_refire_count() override { return refires_queued; }
    // Compares addresses, not ids: two copies of the same ball item count as different balls.
    bool has_pending_refire_for(const game::BallItem* ball_item) override {
        return std::find(pending_refire_items.begin(), pending_refire_items.end(), ball_item) !=
               pending_refire_items.end();
    }

    // ---- BoardDestroyServices ----
    bool destroy_ball_temp(game::BallActor*, const std::string& text, game::DestroyEvent::Source source_kind,
                           const game::ItemRef&, game::BallActor*, game::PegActor*) override {
        // The source kind is logged as its enum number, so the text "Gone" with kind 2 reads
        // "destroy_ball_temp:Gone:2". The ball itself is not touched.
        log.push_back("destroy_ball_temp:" + text + ":" + std::to_string(static_cast<int64_t>(source_kind)));
        return true;
    }
    bool destroy_ball_perm(game::BallActor*, game::DestroyEvent::Source source_kind, const game::ItemRef&,
                           game::BallActor*, game::PegActor*) override {
        log.push_back("destroy_ball_perm:" + std::to_string(static_cast<int64_t>(source_kind)));
        return true;
    }
    void destroy_peg_temp_node(game::PegActor* peg, game::PegDestroyEvent::Source source_kind,
                               const game::ItemRef&, game::BallActor*, game::PegActor* source_peg,
                               bool show_feedback) override {
        // A shown destruction with kind 1 that the peg causes itself reads
        // "destroy_peg_temp:1:shown:self". The last part comes from comparing the two pointers, so
        // it is absent when another peg or none is the source of a real peg.
        log.push_back("destroy_peg_temp:" + std::to_string(static_cast<int64_t>(source_kind)) +
                      (show_feedback ? ":shown" : ":silent") + (source_peg == peg ? ":self" : ""));
        // Emptying the slot lets code that runs afterwards see the peg as gone, as it does for the
        // round and permanent variants below.
        clear_peg(peg);
    }
    bool destroy_peg_for_round_node(game::PegActor* peg, game::PegDestroyEvent::Source source_kind,
                                    const game::ItemRef&, game::BallActor*, game::PegActor*,
                                    bool show_feedback) override {
        // Unlike the temporary variant, the entry does not say whether the peg was its own source.
        log.push_back("destroy_peg_round:" + std::to_string(static_cast<int64_t>(source_kind)) +
                      (show_feedback ? ":shown" : ":silent"));
        clear_peg(peg);
        return true;
    }
    void destroy_peg_perm_node(game::PegActor* peg, game::PegDestroyEvent::Source source_kind,
                               const game::ItemRef&, game::BallActor*, game::PegActor*) override {
        log.push_back("destroy_peg_perm:" + std::to_string(static_cast<int64_t>(source_kind)));
        clear_peg(peg);
    }
    void add_perm_ball_to_deck(std::shared_ptr<game::BallItem>, eng::Vector2) override {
        log.push_back("perm_ball");
    }

    // ---- BoardActionServices ----
    void rebuild_rule_registry() override { log.push_back("rebuild_rules"); }
    void notify_rule_participants_changed() override { log.push_back("participants_changed"); }
    void flush_rule_participants_changed() override { log.push_back("flush_participants"); }
    void queue_relay_chain(const game::GameplayCommand&) override { log.push_back("relay"); }
    void queue_neutron_star_pulse(const game::GameplayCommand&) override { log.push_back("pulse"); }
    std::optional<int64_t> get_owned_money_item_count() override { return owned_money_items; }
    std::vector<game::PegActor*> get_board_gem_pegs() override {
        std::vector<game::PegActor*> gems;
        for (game::PegActor* peg : peg_container) {
            auto item = peg ? peg->peg_item() : nullptr;
            // An item flagged as an empty slot may still have its tags, so the slot is tested as
            // well as the gem tag.
            if (item && !peg->is_board_empty_slot() && item->has_tag(game::Item::Tag::GEM)) {
                gems.push_back(peg);
            }
        }
        return gems;
    }
    bool item_has_effective_tag(const game::Item* item, game::Item::Tag tag) override {
        // The item's own tags decide here; no rule adds or removes any, and a null item has none.
        return item && item->has_tag(tag);
    }
    int64_t extra_gem_level_gain(const game::GameplayCommand&) override { return extra_gem_levels; }
    // Returns the levels gained, never a negative number. From level 3, a target of 5 returns 2,
    // while a target of 0 stores 1 and returns 0. Gem gain and upgrade notices are not recorded
    // here; they have their own calls.
    int64_t set_peg_level(game::PegActor* peg, int64_t target) override {
        auto item = peg ? peg->peg_item() : nullptr;
        if (!item) {
            return 0;
        }
        // A stored level below 1 counts as 1, so going from 0 to 2 is a gain of 1.
        const int64_t old_level = std::max<int64_t>(1, item->level);
        item->level = std::max<int64_t>(1, target);
        // The text uses the level after the clamp and is added even when the level did not change.
        texts.push_back({"Lv " + std::to_string(item->level), peg->get_global_position()});
        return std::max<int64_t>(0, item->level - old_level);
    }
    int64_t apply_peg_level_delta(game::PegActor* peg, int64_t delta) override {
        auto item = peg ? peg->peg_item() : nullptr;
        // A zero change stops here, so it shows no level text, which `set_peg_level` would do.
        if (!item || delta == 0) {
            return 0;
        }
        // The sum may fall below 1, as with level 2 and a delta of -5; `set_peg_level` raises the
        // resulting -3 to 1.
        return set_peg_level(peg, item->level + delta);
    }
    void notify_level_item_upgraded(const game::ItemRef& item) override { upgraded.push_back(item); }
    void record_gem_level_gain(int64_t amount) override {
        // Zero and negative amounts are ignored, so the total never falls.
        if (amount > 0) {
            gem_level_gain += amount;
        }
    }

    // ---- BoardBallServices ----
    game::BallActor* spawn_temp_ball(const TempSpawn& spawn) override {
        // Stored before the answer, so the request can be read even when no ball is returned.
        last_spawn = spawn;
        log.push_back("spawn_temp:" + (spawn.ball_item ? spawn.ball_item->id() : std::string()));
        return next_spawned_ball;
    }
    bool teleport_ball_to_top(game::BallActor*, const game::ItemRef&) override {
        log.push_back("teleport");
        return true;
    }
    eng::Vector2 get_board_launch_point() override { return {360.0f, 100.0f}; }

    // ---- BoardPegField ----
    std::vector<game::PegActor*> peg_nodes() override { return peg_container; }
    game::PegActor* get_peg_node_at(int64_t index) override {
        // The index is the place in `peg_container`, not the peg's own `slot`, so a test should
        // fill the container in slot order. Negative and too large indexes give null.
        return index >= 0 && index < static_cast<int64_t>(peg_container.size())
                   ? peg_container[static_cast<size_t>(index)]
                   : nullptr;
    }
    void refresh_peg(game::PegActor*) override { log.push_back("refresh_peg"); }
    void refresh_peg_by_item(const std::shared_ptr<game::PegItem>&) override {
        log.push_back("refresh_peg_by_item");
    }
    // Logs the request without putting the new item on the peg. Index 4, not shown and not
    // temporary, reads "temp_transform:4:silent:kept".
    void temp_transform_peg(int64_t index, std::shared_ptr<game::PegItem>, bool show,
                            bool mark_temp) override {
        log.push_back("temp_transform:" + std::to_string(index) + (show ? ":shown" : ":silent") +
                      (mark_temp ? ":temp" : ":kept"));
    }
    void perm_transform_peg_index(int64_t index, std::shared_ptr<game::PegItem>) override {
        log.push_back("perm_transform:" + std::to_string(index));
    }
    void transform_unique_peg_to_empty(int64_t index, bool) override {
        log.push_back("transform_to_empty:" + std::to_string(index));
    }

    // ---- BoardBucketField ----
    std::vector<game::BucketActor*> bucket_nodes() override { return bucket_container; }
    game::BucketActor* pick_random_positive_bucket(const std::string& content_key) override {
        std::vector<game::BucketActor*> positive;
        for (game::BucketActor* bucket : bucket_container) {
            auto item = bucket ? bucket->bucket_item() : nullptr;
            // Buckets worth zero or less are left out. The value is taken with the run's
            // modifiers, or with a null registry when the run is switched off.
            if (item && item->get_preview_score_value(get_stat_modifier_registry()) > 0.0) {
                positive.push_back(bucket);
            }
        }
        // Leaves before a random stream is made, since the range below needs at least one
        // candidate.
        if (positive.empty()) {
            return nullptr;
        }
        eng::Rng rng = run.make_content_rng(content_key);
        // Both ends of the range count, hence the minus one: three candidates draw from 0 to 2.
        // Candidates keep the container's order, so the same draw picks another bucket if that
        // order changes.
        return positive[static_cast<size_t>(rng.randi_range(0, static_cast<int64_t>(positive.size()) - 1))];
    }
    game::MarkedBucketMultiplier peek_marked_bucket_multiplier(game::BucketActor* bucket) override {
        // The null test matters because `marked_bucket` is null when there is no mark, and a null
        // bucket would otherwise match it.
        if (!bucket || bucket != marked_bucket) {
            return {};
        }
        return {true, marked_multiplier, marked_source};
    }
    void mark_bucket_multiplier(game::BucketActor* bucket, double multiplier,
                                const game::ItemRef& source) override {
        // The old mark goes before the new bucket is checked, so marking null or a bucket without
        // a reward leaves the field with no mark at all.
        marked_bucket = nullptr;
        marked_multiplier = 1.0;
        marked_source = nullptr;
        if (bucket && bucket->has_reward_item()) {
            marked_bucket = bucket;
            marked_multiplier = multiplier;
            marked_source = source;
        }
    }
    game::MarkedBucketMultiplier consume_marked_bucket_multiplier(game::BucketActor* bucket) override {
        // Copied out before the fields are reset, because the caller still needs the multiplier
        // and source. A second call for the same bucket then gets an empty mark, and asking for a
        // different bucket leaves the mark alone.
        game::MarkedBucketMultiplier mark = peek_marked_bucket_multiplier(bucket);
        if (!mark.empty()) {
            marked_bucket = nullptr;
            marked_multiplier = 1.0;
            marked_source = nullptr;
            log.push_back("mark_consumed");
        }
        return mark;
    }
    // Dropping the pointer is enough: the multiplier and source can be reached only through a
    // matching bucket, and the next mark overwrites them.
    void clear_marked_bucket_multiplier() override { marked_bucket = nullptr; }
    void refresh_labels_and_top_markers() override { log.push_back("refresh_labels"); }
    // Says the bucket was consumed but leaves it in place with its item.
    bool consume_field_bucket(game::BucketActor*) override {
        log.push_back("consume_field_bucket");
        return true;
    }
    std::vector<game::BucketActor*> empty_lowest_positive_buckets(int64_t count,
                                                                  const std::string&) override {
        // The count goes to the log and does not shorten the prepared list.
        log.push_back("empty_lowest:" + std::to_string(count));
        return emptied_buckets;
    }
    bool replace_field_with_empty_and_bonus_bucket(const std::string&, const std::string&) override {
        log.push_back("replace_field");
        return replace_field_result;
    }
    std::vector<game::BucketActor*> replace_lowest_buckets(int64_t count) override {
        log.push_back("replace_lowest:" + std::to_string(count));
        return {};
    }
    /// As the field controller does: the run's deck rewrites itself from the contract's stream.
    /// Without a deck, `demon_result` stands in.
    eng::Dictionary apply_demon_contract_buckets(const eng::Dictionary& counts, int64_t minimum) override {
        log.push_back("demon_contract:" + std::to_string(minimum));
        // With a deck the change is real and repeats for the same run seed and state.
        if (run_present && run.bucket_deck) {
            eng::Rng rng = run.make_content_rng("demon_contract_buckets");
            return run.bucket_deck->remove_random_and_add(counts, minimum, &rng);
        }
        return demon_result;
    }
    void clear_bucket_item(game::BucketActor*) override { log.push_back("clear_bucket"); }

    // ---- BoardScore ----
    void commit_score(double amount, const game::ActionFrame*, Earned earned) override {
        // The score takes the amount as it comes, negative ones included. Speed score gets a log
        // entry because the sum alone cannot show where it came from.
        score += amount;
        if (earned == Earned::SPEED) {
            log.push_back("speed_score");
        }
    }
    double add_capped_cash(double amount) override {
        // With 10 of room, a gain of 25 grants 10. With 5 in the wallet, a loss of 8 grants -5, so
        // the wallet stops at 0. Room below zero counts as none, so a gain never turns into a
        // loss.
        const double granted =
            amount > 0.0 ? std::min(amount, std::max(0.0, cash_room)) : std::max(amount, -wallet);
        if (granted > 0.0) {
            cash_room -= granted;
        }
        wallet += granted;
        return granted;
    }
    double add_uncapped_cash(double amount) override {
        // A gain is granted in full and leaves `cash_room` alone; a loss still stops at what the
        // wallet holds.
        const double granted = amount > 0.0 ? amount : std::max(amount, -wallet);
        wallet += granted;
        return granted;
    }

    // ---- BoardFeedback ----
    void show_score(double amount, eng::Vector2 position, bool is_crit) override {
        log.push_back(std::string("score:") + (is_crit ? "crit" : "plain"));
        // The number is written with six decimals, so 12.5 is found as "score 12.500000".
        texts.push_back({"score " + std::to_string(amount), position});
    }
    void show_landing_score(double amount, eng::Vector2 position, bool is_crit,
                            const game::ActionFrame&) override {
        // The extra ending separates a landing from a plain score, whose text entry looks just the
        // same.
        log.push_back(std::string("score:") + (is_crit ? "crit" : "plain") + ":landing");
        texts.push_back({"score " + std::to_string(amount), position});
    }
    // Leaves no trace; the "speed_score" entry from `commit_score` shows that speed score was
    // earned.
    void show_speed_score(double, eng::Vector2) override {}
    void emit_money_text(double amount, eng::Vector2 position) override {
        // Rounded to whole money, with halves going away from zero: 2.5 reads "money 3" and -2.5
        // reads "money -3".
        texts.push_back({"money " + std::to_string(static_cast<int64_t>(std::llround(amount))), position});
    }
    game::VfxHandleRef emit_vfx(const std::string& vfx_id, eng::Vector2 position,
                                const eng::Dictionary& params, bool await) override {
        log.push_back("vfx:" + vfx_id);
        last_vfx_position = position;
        last_vfx_params = params;
        // Without waiting there is no handle, so a caller must accept null here.
        if (!await) {
            return nullptr;
        }
        // A new handle for each awaited effect. Only the last is kept, so a test that waits on
        // several has to save each one before the next is emitted.
        last_vfx_handle = std::make_shared<game::VfxHandle>();
        return last_vfx_handle;
    }
    void show_feedback_text(const std::string& text, eng::Vector2 position, eng::Color) override {
        texts.push_back({text, position});
    }
    void show_multiplier_text(double multiplier, eng::Vector2 position) override {
        texts.push_back({"multiplier " + format_compact_number(multiplier), position});
    }
    std::string format_compact_number(double value) override {
        // Exact whole numbers lose their decimals, so 2.0 gives "2".
        if (std::round(value) == value) {
            return std::to_string(static_cast<int64_t>(value));
        }
        // Rounded to tenths and cut after one decimal: 1.25 becomes 1.3, is written "1.300000" and
        // cut to "1.3". A value close to a whole number keeps its zero, so 2.04 gives "2.0".
        std::string text = std::to_string(std::round(value * 10.0) / 10.0);
        return text.substr(0, text.find('.') + 2);
    }
    /// As the board's presenter: the catalogue's text, or the key itself without one.
    std::string tr_feedback(const std::string& key) override { return eng::Translation::instance().tr(key); }
    void request_hud_update(bool animate) override { log.push_back(animate ? "hud:animated" : "hud"); }

    // ---- BoardRoundServices ----
    void add_round_generated_ball_regeneration_layers(int64_t layers) override {
        // A negative count adds nothing, so it cannot take away layers that were added earlier.
        generated_layers += std::max<int64_t>(0, layers);
    }
    void record_round_score_attribution_entries(const std::vector<eng::Dictionary>& entries,
                                                double) override {
        attribution_records.push_back(entries);
    }
    void record_action_processed() override { ++actions_processed; }
    void record_command_committed() override { ++commands_committed; }

private:
    // Empties the slot by dropping the peg's hold on its item; the peg stays in `peg_container`,
    // so the indexes of the others do not shift.
    static void clear_peg(game::PegActor* peg) {
        // A null peg or another kind of peg actor fails the cast and is left alone, so the destroy
        // calls accept either.
        if (auto* fake = dynamic_cast<ResolverFakePeg*>(peg)) {
            fake->item = nullptr;
        }
    }
};

}  // namespace test
