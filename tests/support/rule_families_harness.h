#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/dictionary.h"
#include "engine/core/rng.h"
#include "game/actions/action_frame.h"
#include "game/actions/action_resolver.h"
#include "game/actions/commands/command_handler_registry.h"
#include "game/actions/gameplay_action.h"
#include "game/actions/score/score_modifier_entry.h"
#include "game/actions/score/score_trace.h"
#include "game/items/ball_item.h"
#include "game/items/bucket_item.h"
#include "game/items/destroy_payout_event.h"
#include "game/items/hit_event.h"
#include "game/items/peg_destroy_event.h"
#include "game/items/peg_item.h"
#include "game/items/relic_item.h"
#include "game/items/rules/rule_registry.h"
#include "game/items/stat_modifier.h"
#include "game/items/stat_modifier_registry.h"
#include "game/rules/landing/bucket_score_value.h"
#include "game/rules/landing/default_bucket_ball_base_rule.h"
#include "game/rules/landing/stimulant_bucket_extra_multiplier_runtime.h"
#include "tests/support/resolver_fake_board.h"

namespace test {

/// The recording fake board, which also pays out its peg destroys as the board does: each
/// temporary or round destroy resolves a "destroy_payout" action carrying the destroy's record.
class RuleFamiliesBoard : public ResolverFakeBoard {
public:
    game::ActionResolver* payout_resolver = nullptr;
    /// Every temporary spawn the board was asked for, and the ball put into play for each (at the
    /// spawn's target), so tests see what the spawn handler then sets on it.
    std::vector<TempSpawn> spawns;
    std::vector<std::unique_ptr<ResolverFakeBall>> spawned_balls;

    game::BallActor* spawn_temp_ball(const TempSpawn& spawn) override {
        ResolverFakeBoard::spawn_temp_ball(spawn);
        spawns.push_back(spawn);
        auto ball = std::make_unique<ResolverFakeBall>();
        ball->carried_item = spawn.ball_item;
        ball->position = spawn.target.is_unset() ? eng::Vector2(360.0, 100.0) : spawn.target;
        spawned_balls.push_back(std::move(ball));
        return spawned_balls.back().get();
    }

    void destroy_peg_temp_node(game::PegActor* peg, game::PegDestroyEvent::Source source_kind,
                               const game::ItemRef& source_item, game::BallActor* source_ball,
                               game::PegActor* source_peg, bool show_feedback) override {
        auto event = _record(peg, source_kind, source_item, source_ball, source_peg);
        ResolverFakeBoard::destroy_peg_temp_node(peg, source_kind, source_item, source_ball, source_peg,
                                                 show_feedback);
        _pay_out(event);
    }
    bool destroy_peg_for_round_node(game::PegActor* peg, game::PegDestroyEvent::Source source_kind,
                                    const game::ItemRef& source_item, game::BallActor* source_ball,
                                    game::PegActor* source_peg, bool show_feedback) override {
        auto event = _record(peg, source_kind, source_item, source_ball, source_peg);
        const bool removed = ResolverFakeBoard::destroy_peg_for_round_node(
            peg, source_kind, source_item, source_ball, source_peg, show_feedback);
        _pay_out(event);
        return removed;
    }

    /// The catalogue the rules look definitions up in, by catalogue id.
    std::map<std::string, game::ItemRef> catalogue;
    int64_t shot = 0;

    game::ItemRef get_item_template(std::string_view catalog_id) override {
        auto found = catalogue.find(std::string(catalog_id));
        return found != catalogue.end() ? found->second : ResolverFakeBoard::get_item_template(catalog_id);
    }
    /// Unique definitions of which the run owns an item already.
    eng::Dictionary unavailable_unique_peg_catalog_ids(
        const std::vector<game::ItemRef>& definitions) override {
        eng::Dictionary out;
        for (const auto& definition : definitions) {
            for (const auto& owned : run.item_pool) {
                if (definition && definition->unique && owned &&
                    owned->catalog_id == definition->catalog_id) {
                    out.set(definition->catalog_id, true);
                }
            }
        }
        return out;
    }
    int64_t shot_sequence() override { return shot; }
    /// As the board does: the new peg takes the slot and joins the run in the old one's place.
    void perm_transform_peg_index(int64_t index, std::shared_ptr<game::PegItem> new_peg) override {
        ResolverFakeBoard::perm_transform_peg_index(index, new_peg);
        auto* slot = dynamic_cast<ResolverFakePeg*>(get_peg_node_at(index));
        if (slot == nullptr || !new_peg) {
            return;
        }
        std::erase(run.item_pool.edit(), std::static_pointer_cast<game::Item>(slot->item));
        new_peg->global_peg_position = slot->position;
        slot->item = new_peg;
        run.item_pool.push_back(new_peg);
        run.register_permanent_item_seen(new_peg.get());
    }

private:
    static std::shared_ptr<game::PegDestroyEvent> _record(game::PegActor* peg,
                                                          game::PegDestroyEvent::Source source_kind,
                                                          const game::ItemRef& source_item,
                                                          game::BallActor* source_ball,
                                                          game::PegActor* source_peg) {
        auto event = std::make_shared<game::PegDestroyEvent>();
        event->init_temp(peg, source_kind, source_item, source_ball, source_peg);
        return event;
    }
    void _pay_out(const std::shared_ptr<game::PegDestroyEvent>& event) {
        if (payout_resolver == nullptr || !event->peg_item) {
            return;
        }
        auto payout = game::DestroyPayoutEvent::from_peg_destroy(event);
        game::ActionPayload payload;
        payload.set("destroy_event", game::ActionValue(payout));
        payload.set("destroy_payout_event", game::ActionValue(payout));
        payload.set("peg", game::ActionValue(event->peg.get()));
        payload.set("source_ball", game::ActionValue(event->source_ball.get()));
        payload.set("excluded_peg_item", game::ActionValue(event->peg_item));
        payout_resolver->resolve_now(game::GameplayAction::make("destroy_payout", std::move(payload)));
    }
};

/// A headless board for one rule class tested on its own: 27 peg slots (rows 5, 6, 5, 6, 5; empty
/// until `place_peg`), the buckets and balls a test adds, a run with a seed and luck, and the real
/// resolver and board dispatcher over the recording fake board. `rebuild` registers the rules of
/// every ball, peg, bucket and relic by hand, with the built-in ball base landing rule and the
/// stimulant runtime once without owner, but none of the keyword rules (no imperishable guard, no
/// echo engine unless a test adds one). A test of what a shipped item does plays it on a
/// ShippedBoard (tests/support/shipped_board.h) instead, which registers as the game does.
class RuleFamiliesHarness {
public:
    static constexpr int64_t SLOTS = 27;

    RuleFamiliesBoard board;
    std::vector<std::unique_ptr<ResolverFakePeg>> slots;
    std::vector<std::unique_ptr<ResolverFakeBucket>> buckets;
    std::vector<std::unique_ptr<ResolverFakeBall>> balls;
    game::RuleRegistryRef registry;
    game::ActionResolver resolver;
    std::shared_ptr<game::StimulantBucketExtraMultiplierRuntime> stimulant =
        std::make_shared<game::StimulantBucketExtraMultiplierRuntime>();

    explicit RuleFamiliesHarness(uint64_t seed = 1234, double luck = 0.0) {
        eng::Rng::global().seed(seed);
        board.run.luck = luck;
        for (int64_t i = 0; i < SLOTS; ++i) {
            auto peg = std::make_unique<ResolverFakePeg>();
            peg->slot = i;
            peg->position = {static_cast<float>(60 + 100 * (i % 6)), static_cast<float>(300 + 100 * (i / 6))};
            board.peg_container.push_back(peg.get());
            slots.push_back(std::move(peg));
        }
        rebuild();
    }

    /// Puts `item` in slot `slot` (also into the run's pool, as an owned peg).
    std::shared_ptr<game::PegItem> place_peg(int64_t slot, std::shared_ptr<game::PegItem> item) {
        item->global_peg_position = slots[static_cast<size_t>(slot)]->position;
        slots[static_cast<size_t>(slot)]->item = item;
        board.run.item_pool.push_back(item);
        return item;
    }
    template <class... Rules>
    std::shared_ptr<game::PegItem> place_peg_with(int64_t slot, const std::string& catalog_id,
                                                  Rules... rules) {
        auto item = std::make_shared<game::PegItem>();
        item->catalog_id = catalog_id;
        item->rules = {rules...};
        return place_peg(slot, item);
    }

    /// A field bucket scoring `score` (a BucketScoreValue rule), optionally with more rules.
    ResolverFakeBucket& add_bucket(double score, std::vector<game::ItemRuleRef> extra_rules = {}) {
        auto bucket = std::make_unique<ResolverFakeBucket>();
        bucket->item = std::make_shared<game::BucketItem>();
        bucket->item->catalog_id = "bucket.test";
        auto value = std::make_shared<game::BucketScoreValue>();
        value->value = score;
        bucket->item->rules = {value};
        for (auto& rule : extra_rules) {
            bucket->item->rules.push_back(rule);
        }
        bucket->position = {static_cast<float>(80 + 120 * buckets.size()), 1200.0f};
        board.bucket_container.push_back(bucket.get());
        buckets.push_back(std::move(bucket));
        return *buckets.back();
    }

    /// An equipped ball of score `score`, its node ready to land.
    ResolverFakeBall& add_ball(double score = 10.0, std::vector<game::ItemRuleRef> rules = {},
                               std::vector<game::Item::Tag> tags = {}) {
        auto item = std::make_shared<game::BallItem>();
        item->catalog_id = "ball.test";
        item->score_value = score;
        item->rules = std::move(rules);
        item->tags = std::move(tags);
        auto ball = std::make_unique<ResolverFakeBall>();
        ball->carried_item = item;
        ball->position = {360.0f, 600.0f};
        board.balls_equipped.push_back(item);
        board.run.item_pool.push_back(item);
        balls.push_back(std::move(ball));
        return *balls.back();
    }

    std::shared_ptr<game::RelicItem> add_relic(game::ItemRuleRef rule) {
        auto relic = std::make_shared<game::RelicItem>();
        relic->catalog_id = "relic.test";
        relic->rules = {std::move(rule)};
        board.relics_equipped.push_back(relic);
        board.run.item_pool.push_back(relic);
        return relic;
    }

    /// Registers every rule anew and sets the resolver up over the current board.
    void rebuild() {
        registry = std::make_shared<game::RuleRegistry>();
        registry->register_binding(game::DefaultBucketBallBaseRule::make_binding());
        stimulant->setup_rules(*registry, nullptr, -1);
        const auto add = [this](game::Item* item) {
            if (item == nullptr) {
                return;
            }
            for (size_t i = 0; i < item->rules.size(); ++i) {
                if (item->rules[i]) {
                    item->rules[i]->setup_rules(*registry, item, static_cast<int64_t>(i));
                }
            }
        };
        for (auto& peg : slots) {
            add(peg->item.get());
        }
        for (auto& bucket : buckets) {
            add(bucket->item.get());
        }
        for (auto& relic : board.relics_equipped) {
            add(relic.get());
        }
        for (auto& ball : board.balls_equipped) {
            add(ball.get());
        }
        board.payout_resolver = &resolver;
        resolver.setup(&board, registry, game::CommandHandlerRegistry::make_board_dispatcher(&board));
    }

    game::ActionFrameRef land(ResolverFakeBall& ball, ResolverFakeBucket& bucket) {
        return resolver.resolve_now(game::GameplayAction::make(
            "bucket_land", {{"ball", game::ActionValue(&ball)}, {"bucket", game::ActionValue(&bucket)}}));
    }

    game::ActionFrameRef hit(ResolverFakeBall& ball, int64_t slot, bool valid = true) {
        ResolverFakePeg& peg = *slots[static_cast<size_t>(slot)];
        auto event = game::HitEvent::make(&ball, &peg, valid);
        return resolver.resolve_now(game::GameplayAction::make("peg_hit", {{"peg", game::ActionValue(&peg)},
                                                                           {"peg_item", peg.item},
                                                                           {"ball", game::ActionValue(&ball)},
                                                                           {"ball_item", ball.carried_item},
                                                                           {"hit_event", event}}));
    }

    game::ActionFrameRef roll(ResolverFakeBall& ball) {
        return resolver.resolve_now(game::GameplayAction::make(
            "ball_roll", {{"ball", game::ActionValue(&ball)}, {"ball_item", ball.carried_item}}));
    }

    game::ActionFrameRef round_start() {
        return resolver.resolve_now(game::GameplayAction::make("round_start"));
    }

    /// The launch readiness of `ball` with `pending_after` balls left in the round after it.
    game::ActionFrameRef launch_ready(ResolverFakeBall& ball, int64_t pending_after) {
        return resolver.resolve_now(game::GameplayAction::make(
            "player_launch_ready",
            {{"ball_item", ball.carried_item}, {"round_pending_ball_count_after_drop", pending_after}}));
    }

    /// The value of the run's global stat modifier `key`, 0 without one.
    double global_value(const std::string& key) {
        const game::StatModifierRef modifier =
            board.run.ensure_stat_modifier_registry().get_global_modifier(key);
        return modifier ? modifier->value : 0.0;
    }

    /// The product of the landing's "bucket_extra_multiplier" entries.
    static double extra_multiplier(const game::ActionFrameRef& frame) {
        double product = 1.0;
        for (const auto& entry : frame->settlement->trace->entries) {
            if (entry->lane == "bucket_extra_multiplier") {
                product *= entry->value;
            }
        }
        return product;
    }

    /// The sum of the frame's settlement entries in `lane`.
    static double lane_sum(const game::ActionFrameRef& frame, const std::string& lane) {
        double sum = 0.0;
        for (const auto& entry : frame->settlement->trace->entries) {
            sum += entry->lane == lane ? entry->value : 0.0;
        }
        return sum;
    }

    /// The hit score of the frame credited to `source`.
    static double hit_score_from(const game::ActionFrameRef& frame, const game::ItemRef& source) {
        double sum = 0.0;
        for (const auto& entry : frame->settlement->trace->entries) {
            if (entry->lane == "hit_base_score_add" && entry->source_item == source) {
                sum += entry->value;
            }
        }
        return sum;
    }

    /// The product of the frame's settlement entries in `lane`.
    static double lane_product(const game::ActionFrameRef& frame, const std::string& lane) {
        double product = 1.0;
        for (const auto& entry : frame->settlement->trace->entries) {
            product *= entry->lane == lane ? entry->value : 1.0;
        }
        return product;
    }

    /// How many entries the frame's settlement holds in `lane`.
    static size_t lane_entries(const game::ActionFrameRef& frame, const std::string& lane) {
        size_t count = 0;
        for (const auto& entry : frame->settlement->trace->entries) {
            count += entry->lane == lane ? 1 : 0;
        }
        return count;
    }
};

}  // namespace test
