#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/bench_budget.h"
#include "engine/core/background_file_writer.h"
#include "engine/core/paths.h"
#include "engine/scene/stage.h"
#include "game/actions/action_resolver.h"
#include "game/actions/commands/queue_relay_chain_command.h"
#include "game/actions/gameplay_action.h"
#include "game/board/actors/ball.h"
#include "game/board/actors/ball_pool.h"
#include "game/board/actors/peg.h"
#include "game/board/actors/physics_host.h"
#include "game/board/gameplay_controller.h"
#include "game/board/layout/board_area.h"
#include "game/board/layout/board_config.h"
#include "game/board/layout/board_scene_builder.h"
#include "game/items/ball_item.h"
#include "game/items/hit_event.h"
#include "game/items/peg_item.h"
#include "game/items/run_state.h"
#include "game/run/collection_progress_service.h"
#include "game/run/game_event_bus.h"
#include "game/run/game_state.h"
#include "game/run/items_database.h"
#include "game/run/run_loadout_service.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

class StageTimes : public game::BoardStageTimingCollector {
public:
    int64_t pump_usec = 0;
    int64_t flush_usec = 0;
    void record_stage_usec(const std::string& stage, int64_t usec) override {
        (stage == "action_pump" ? pump_usec : flush_usec) += usec;
    }
};

std::shared_ptr<game::BallItem> make_ball(bool temp, double score_value = 0.0) {
    auto item = std::make_shared<game::BallItem>();
    item->score_value = score_value;
    item->catalog_id = "ball.standard";
    item->display_name = "Standard Ball";
    item->temp = temp;
    return item;
}

// A stress shot on the full built board: 27 balls in play, every ball that lands or leaves comes
// back as an echo refire (so the refire queue, its per-frame limits and the generation limit of 27 stay
// busy) and every 30 physics frames a relay fans out from a peg to three others, so relay
// groups, their lightning and their chained hits run beside the peg hits and landings. One
// benchmark iteration is one physics frame: the world step with its contact reports, then the
// board runtime (shot budget, action pump, mutation flush); a rendered frame runs after every
// second physics frame, as at 60 Hz, so refire and relay waits resume. Reports the p50 and p99 of
// the physics frame (target: p99 below 1 ms) and the actions resolved per second of frame time.
//
// The pegs carry shipped items with rules, the same ones on the same slots in every instance (the
// first of the catalogue's ruled pegs by id, on a seeded run), so every hit resolves real rules
// and two runs of the benchmark measure the same work; "rules_bound" says how many.
//
// The first argument is the number of balls in play. With the second argument set, the board is
// bound to a game state whose best score is 0, so every scoring hit beats the best score and
// saves it, as in a player's best run: "best_score_saves" counts those saves, "file_writes" the
// files the background writer actually wrote for them.
constexpr int64_t RUN_SEED = 20270101;
constexpr size_t RULED_PEG_KINDS = 8;

// The catalogue's first pegs by id that carry rules of their own.
std::vector<game::ItemRef> ruled_peg_templates(const game::ItemsDatabase& database) {
    std::vector<game::ItemRef> ruled;
    for (const game::ItemRef& peg : database.peg_templates()) {
        const bool has_rule = std::any_of(peg->rules.begin(), peg->rules.end(),
                                          [](const auto& rule) { return rule != nullptr; });
        if (has_rule) {
            ruled.push_back(peg);
        }
    }
    std::sort(ruled.begin(), ruled.end(),
              [](const game::ItemRef& a, const game::ItemRef& b) { return a->catalog_id < b->catalog_id; });
    ruled.resize(std::min(ruled.size(), RULED_PEG_KINDS));
    return ruled;
}

// The full built board with the ruled pegs on its slots, its runtime set up and its rules bound.
// With a game state, the board is bound to one whose best score is 0.
struct RuledBoard {
    explicit RuledBoard(bool with_game_state) {
        eng::Paths::set_content_dir(BRIMWOLD_TEST_CONTENT_DIR);
        eng::Paths::set_user_dir(user_dir.path());
        game::CollectionProgressService::set_headless(true);
        auto seeded_run = [] {
            auto fresh = std::make_unique<game::RunState>();
            fresh->run_seed = RUN_SEED;
            return fresh;
        };
        if (with_game_state) {
            game_state = std::make_unique<game::GameState>(seeded_run());
        }
        board = stage.get_root()->add(game::BoardSceneBuilder::build(game::BoardConfig{}));
        own_run = seeded_run();
        run = game_state ? game_state->run_state.get() : own_run.get();
        if (!game_state) {
            own_database = std::make_unique<game::ItemsDatabase>(run);
            own_loadout = std::make_unique<game::RunLoadoutService>(run, own_database.get());
        }
        game::ItemsDatabase& database = game_state ? *game_state->database : *own_database;
        game::RunLoadoutService& loadout = game_state ? *game_state->loadout : *own_loadout;
        eng::Node* pegs = board->get_node("PegsContainer");
        // Only the ruled pegs are equipped; starting pegs a game state rolled stay in the bag.
        run->peg_layout.clear();
        const std::vector<game::ItemRef> ruled = ruled_peg_templates(database);
        int64_t slot = 0;
        for (const auto& child : pegs->get_children()) {
            if (auto* peg = dynamic_cast<game::Peg*>(child.get())) {
                std::shared_ptr<game::PegItem> item;
                if (!ruled.empty()) {
                    item = std::dynamic_pointer_cast<game::PegItem>(ruled[slot % ruled.size()]->clone_item());
                }
                if (item) {
                    database.add_item(item, false);
                    run->peg_layout.push_back({item->id(), slot});
                } else {
                    item = std::make_shared<game::PegItem>();
                    item->catalog_id = "peg.empty";
                    item->display_name = "Peg";
                }
                peg->put_peg_item(item);
                peg->refresh();
                ++slot;
            }
        }
        auto* pool = dynamic_cast<game::BallPool*>(board->get_node("BallPool"));
        controller.setup(run, &database, &loadout, nullptr, board, pegs, board->get_node("BallsContainer"),
                         board->get_node("BucketsContainer"), board->get_node("DropArea"), pool,
                         board->get_node("WorldVfxLayer"), &bus);
        if (game_state) {
            controller.set_game_state(game_state.get());
        }
        controller.reset_round_runtime();
        controller.actions()->rebuild_rule_registry();
        rules_bound =
            ruled.empty() ? 0 : controller.actions()->action_resolver()->registry->all_bindings().size();
        controller.physics_step().timing_collector = &times;
        game::ShotBudget& budget = *controller.shot_budget();
        budget.warnings_enabled = false;
        budget.max_duration_seconds = 1.0e9;
    }
    ~RuledBoard() {
        controller.set_game_state(nullptr);
        game::CollectionProgressService::set_headless(false);
        eng::Paths::reset();
    }
    RuledBoard(const RuledBoard&) = delete;
    RuledBoard& operator=(const RuledBoard&) = delete;

    test::ScopedTempDir user_dir;
    std::unique_ptr<game::GameState> game_state;
    eng::Stage stage;
    eng::Node* board = nullptr;
    std::unique_ptr<game::RunState> own_run;
    game::RunState* run = nullptr;
    std::unique_ptr<game::ItemsDatabase> own_database;
    std::unique_ptr<game::RunLoadoutService> own_loadout;
    game::GameEventBus bus;
    game::GameplayController controller;
    StageTimes times;
    size_t rules_bound = 0;
};

void BM_BoardRuntimeStressShot(benchmark::State& state) {
    const int64_t ball_count = state.range(0);
    const bool with_game_state = state.range(1) != 0;
    // With a game state every peg hit scores a point, so the round beats its best all the way.
    const double ball_score = with_game_state ? 1.0 : 0.0;
    RuledBoard ruled_board(with_game_state);
    if (ruled_board.rules_bound == 0) {
        state.SkipWithError("no shipped peg with rules was bound");
        return;
    }
    eng::Stage& stage = ruled_board.stage;
    eng::Node* board = ruled_board.board;
    game::RunState& run = *ruled_board.run;
    game::GameplayController& controller = ruled_board.controller;
    const std::unique_ptr<game::GameState>& game_state = ruled_board.game_state;
    StageTimes& times = ruled_board.times;
    const size_t rules_bound = ruled_board.rules_bound;
    game::ShotBudget& budget = *controller.shot_budget();

    std::vector<game::Ball*> to_return;
    dynamic_cast<game::BoardArea*>(board->get_node("BallReturnArea"))
        ->body_entered.connect([&](eng::Node* node) {
            if (auto* ball = dynamic_cast<game::Ball*>(node))
                to_return.push_back(ball);
        });
    game::BoardBallController& balls = *controller.balls();
    balls.drop_ball(make_ball(false, ball_score), balls.get_board_launch_point(), true);
    for (int64_t i = 1; i < ball_count; ++i) {
        balls.spawn_temp_ball(game::BoardBallServices::TempSpawn{make_ball(true, ball_score)});
    }
    const std::vector<game::Peg*> slots = controller.pegs()->peg_slots();

    std::vector<double> frame_us;
    frame_us.reserve(1 << 16);
    int64_t frame = 0;
    int64_t best_score_saves = 0;
    double best_seen = game_state ? game_state->best_score : 0.0;
    const uint64_t writes_before = eng::BackgroundFileWriter::completed_writes();
    const int64_t actions_before = budget.actions_processed;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        stage.process_physics(eng::Stage::PHYSICS_STEP);
        controller.physics_step().run_physics_frame();
        for (game::Ball* ball : to_return) {
            auto item = ball->item();
            balls.return_item(ball);
            if (item) {
                controller.commands()->queue_refire_ball_item_after_land(item, {360.0f, 1100.0f}, {}, {},
                                                                         true);
            }
        }
        to_return.clear();
        // Balls that landed come back as refires too, so all of them stay in play or on their way.
        game::BoardCommandRuntime& commands = *controller.commands();
        for (int64_t missing =
                 ball_count - commands.effective_active_ball_count() - commands.queued_refire_count();
             missing > 0; --missing) {
            commands.queue_refire_ball_item_after_land(make_ball(true, ball_score), {360.0f, 1100.0f}, {}, {},
                                                       true);
        }
        if (frame % 30 == 0 && slots.size() >= 4) {
            const auto active = balls.active_ball_nodes();
            if (!active.empty()) {
                const size_t first = static_cast<size_t>(frame / 30) % (slots.size() - 3);
                std::vector<game::PegActor*> targets = {slots[first + 1], slots[first + 2], slots[first + 3]};
                auto hit = game::HitEvent::make(active.front(), slots[first], true, &run);
                auto relay = game::QueueRelayChainCommand::make(slots[first], targets, active.front(), hit);
                controller.actions()->queue_relay_chain(*relay);
            }
        }
        const auto end = std::chrono::steady_clock::now();
        if (game_state && game_state->best_score > best_seen) {
            best_seen = game_state->best_score;
            ++best_score_saves;
        }
        frame_us.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        if (++frame % 2 == 0) {
            stage.process_frame(1.0 / 60.0);
        }
    }
    std::vector<double> sorted = frame_us;
    std::sort(sorted.begin(), sorted.end());
    double total_us = 0.0;
    for (double us : frame_us)
        total_us += us;
    if (!sorted.empty()) {
        state.counters["p50_us"] = sorted[sorted.size() / 2];
        state.counters["p99_us"] = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
        state.counters["max_us"] = sorted.back();
    }
    const double actions = static_cast<double>(budget.actions_processed - actions_before);
    state.counters["actions"] = actions;
    state.counters["actions_per_s"] = total_us > 0.0 ? actions / (total_us / 1.0e6) : 0.0;
    state.counters["pump_us_per_frame"] = frame > 0 ? static_cast<double>(times.pump_usec) / frame : 0.0;
    state.counters["flush_us_per_frame"] = frame > 0 ? static_cast<double>(times.flush_usec) / frame : 0.0;
    state.counters["balls_in_play"] = balls.get_active_ball_count();
    state.counters["rules_bound"] = static_cast<double>(rules_bound);
    eng::BackgroundFileWriter::shutdown();
    state.counters["best_score_saves"] = static_cast<double>(best_score_saves);
    state.counters["file_writes"] =
        static_cast<double>(eng::BackgroundFileWriter::completed_writes() - writes_before);
}
// Queued peg hits resolved by the board's own runtime, as a busy shot has them: the shipped rules
// of the ruled pegs, the board's command handlers and the feedback of every committed score (its
// presenter and floating texts), pumped once a physics frame under the runtime's budgets. The
// peer of BM_PumpQueuedPegHits, which runs on a fake board without feedback. A ball of no damage
// hits each slot in turn, so no peg breaks and every hit stays a hit.
//
// Instructions a hit, as for the fake board (toggle-collect on game::ActionResolver::pump_budgeted*),
// over one iteration of 10,000 hits.
constexpr int BOARD_HITS = 10000;
constexpr bench::Budget BOARD_ACTIONS_PER_S{"actions_per_s", 1.0e6, bench::Bound::AT_LEAST};

void BM_PumpQueuedPegHitsOnTheBoard(benchmark::State& state) {
    RuledBoard ruled_board(false);
    game::GameplayController& controller = ruled_board.controller;
    if (ruled_board.rules_bound == 0) {
        state.SkipWithError("no shipped peg with rules was bound");
        return;
    }
    auto ball_item = make_ball(false, 1.0);
    ball_item->damage = 0.0;
    game::Ball* ball =
        controller.balls()->drop_ball(ball_item, controller.balls()->get_board_launch_point(), true);
    const std::vector<game::Peg*> slots = controller.pegs()->peg_slots();
    game::ActionResolver* resolver = controller.action_resolver();
    if (ball == nullptr || slots.empty() || resolver == nullptr) {
        state.SkipWithError("the board has no ball or no peg");
        return;
    }
    int64_t actions = 0;
    double timed_seconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < BOARD_HITS; ++i) {
            game::Peg* peg = slots[static_cast<size_t>(i) % slots.size()];
            auto hit = game::HitEvent::make(ball, peg, true, ruled_board.run);
            resolver->enqueue_root(game::GameplayAction::make("peg_hit", {{"peg", game::ActionValue(peg)},
                                                                          {"peg_item", peg->peg_item()},
                                                                          {"ball", game::ActionValue(ball)},
                                                                          {"ball_item", ball_item},
                                                                          {"hit_event", hit}}));
        }
        state.ResumeTiming();
        const int64_t before = controller.shot_budget()->actions_processed;
        auto start = std::chrono::steady_clock::now();
        // The runtime's budgets are per physics frame, so each pump gets a frame of its own; the
        // world step between them is not timed.
        while (resolver->has_pending_actions()) {
            controller.physics_step().run_physics_frame();
            const auto paused = std::chrono::steady_clock::now();
            ruled_board.stage.process_physics(eng::Stage::PHYSICS_STEP);
            start += std::chrono::steady_clock::now() - paused;
        }
        timed_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        actions += controller.shot_budget()->actions_processed - before;
    }
    state.SetItemsProcessed(actions);
    state.counters["rules_bound"] = static_cast<double>(ruled_board.rules_bound);
    if (timed_seconds > 0.0) {
        bench::check_budget(state, BOARD_ACTIONS_PER_S, static_cast<double>(actions) / timed_seconds);
    }
}
BENCHMARK(BM_PumpQueuedPegHitsOnTheBoard)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK(BM_BoardRuntimeStressShot)
    ->Args({27, 0})
    ->Args({10, 1})
    ->Iterations(6000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
