#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_budget.h"
#include "bench/callgrind_probe.h"
#include "engine/core/background_file_writer.h"
#include "engine/core/paths.h"
#include "engine/scene/stage.h"
#include "game/actions/action_resolver.h"
#include "game/actions/board/action_frame_observer.h"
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
#include "game/board/runtime/board_round_runtime.h"
#include "game/board/runtime/shot_score_attribution.h"
#include "game/flow/game_assembly.h"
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
// Queued peg hits resolved by the board's own runtime, as a busy shot has them: the peer of
// BM_PumpQueuedPegHits, which runs on a fake board without feedback. The board is built as a round
// starts in the game (the start-up assembly's rules, the pegs set up from the run's layout, the
// registry rebuilt from the items, the round start resolved) and holds shipped pegs whose rules
// score a hit and set nothing else off: every hit resolves its peg's own rule and the auras of the
// pegs around it, commits its score through the board's command handlers and shows it through the
// feedback presenter (texts, shake, HUD). The hits are queued through the runtime as a peg's
// contact queues them, a ball of no damage hitting each slot in turn, so no peg breaks; the world
// is never stepped, so the ball stays in play and no landing or bucket joins in. Each pump gets a
// physics frame of its own, as the runtime's budgets are per physics frame, and finds as many hits
// queued as one frame resolves.
//
// "rules_per_hit" is how many rule bindings a hit ran, counted over one round of hits before the
// timed ones; "actions_per_hit" says that every action resolved was a hit. "actions_per_s" is the
// median over the timed rounds of 10,000 hits, "slowest_actions_per_s" the slowest of them, and
// "backlog_actions_per_s" the rate of 10,000 hits queued at once, after the timed rounds.
//
// Instructions a hit, as for the fake board (toggle-collect on game::ActionResolver::pump_budgeted*),
// over every hit the run resolves; BM_PumpInstructionsPerHitOnTheBoard measures and checks it.
constexpr int BOARD_HITS = 10000;
constexpr int BOARD_ITERATIONS = 5;
/// The hits queued before each pump: as many as the resolver takes in one physics frame, the most
/// a shot's contacts give it.
constexpr int FRAME_HITS = static_cast<int>(game::ActionResolver::MAX_ACTIONS_PER_PUMP);
/// The untimed round of hits before the timed ones, also counted by callgrind.
constexpr int WARM_UP_HITS = 27;
constexpr bench::Budget BOARD_ACTIONS_PER_S{"actions_per_s", 1.0e6, bench::Bound::AT_LEAST};

// Shipped pegs whose peg-hit rules add to the hit's score (or the ball's multiplier and growth)
// and queue no other action: no spawn, landing, break, transform, cash or relay.
constexpr const char* SCORING_PEGS[] = {"peg.booster",  "peg.mirror", "peg.turbo", "peg.loyal",
                                        "peg.sapphire", "peg.coil",   "peg.ruby",  "peg.tally"};

// Counts the rule bindings run, passing everything on to the board's own observer.
class BindingCounter : public game::ActionFrameObserver {
public:
    explicit BindingCounter(game::ActionFrameObserver* forward) : _forward(forward) {}
    int64_t bindings = 0;

    bool wants_binding_durations() const override { return true; }
    void record_rule_binding_duration(const std::string& type, const std::string& phase,
                                      const std::string& rule_id, const std::string& owner,
                                      int64_t usec) override {
        ++bindings;
        if (_forward != nullptr) {
            _forward->record_rule_binding_duration(type, phase, rule_id, owner, usec);
        }
    }
    void record_action_frame(const game::ActionFrameRef& frame) override {
        if (_forward != nullptr) {
            _forward->record_action_frame(frame);
        }
    }

private:
    game::ActionFrameObserver* _forward;
};

struct ScoringBoard {
    ScoringBoard() {
        eng::Paths::set_content_dir(BRIMWOLD_TEST_CONTENT_DIR);
        eng::Paths::set_user_dir(user_dir.path());
        game::CollectionProgressService::set_headless(true);
        game::ItemsDatabase::reset_process_caches();
        game::GameAssembly::register_scenes(stage.scenes(), nullptr);
        run.run_seed = RUN_SEED;
        board = stage.get_root()->add(game::BoardSceneBuilder::build(game::BoardConfig{}));
        controller.setup(&run, &database, &loadout, nullptr, board, board->get_node("PegsContainer"),
                         board->get_node("BallsContainer"), board->get_node("BucketsContainer"),
                         board->get_node("DropArea"),
                         dynamic_cast<game::BallPool*>(board->get_node("BallPool")),
                         board->get_node("WorldVfxLayer"), &bus);
        const size_t slots = board->get_node("PegsContainer")->get_children().size();
        for (size_t slot = 0; slot < slots; ++slot) {
            const char* id = SCORING_PEGS[slot % std::size(SCORING_PEGS)];
            const game::ItemRef definition = database.get_template_by_catalog_id(id);
            auto peg =
                definition ? std::dynamic_pointer_cast<game::PegItem>(definition->clone_item()) : nullptr;
            if (!peg) {
                missing = id;
                return;
            }
            database.add_item(peg, false);
            run.peg_layout.push_back({peg->id(), static_cast<int64_t>(slot)});
        }
        controller.reset_round_runtime();
        controller.pegs()->setup_pegs();
        controller.actions()->rebuild_rule_registry();
        controller.actions()->notify_round_start();
        ball_item = std::dynamic_pointer_cast<game::BallItem>(
            database.get_template_by_catalog_id("ball.standard")->clone_item());
        if (ball_item) {
            ball_item->damage = 0.0;
            database.add_item(ball_item, true);
            controller.balls()->set_player_drop_pending_count_after_drop(0);
            ball = controller.balls()->drop_ball(ball_item, {360.0f, 200.0f}, true);
        }
        if (ball != nullptr) {
            // Held where it was dropped: the world steps between pumps, the ball must not land.
            ball->set_gravity_scale(0.0);
            ball->set_linear_velocity({0.0f, 0.0f});
        }
        pump_all();
        game::ShotBudget& budget = *controller.shot_budget();
        budget.warnings_enabled = false;
        budget.max_duration_seconds = 1.0e9;
    }
    ~ScoringBoard() {
        game::CollectionProgressService::set_headless(false);
        game::ItemsDatabase::reset_process_caches();
        eng::Paths::reset();
    }
    ScoringBoard(const ScoringBoard&) = delete;
    ScoringBoard& operator=(const ScoringBoard&) = delete;

    /// Runs the board's runtime frames until nothing waits; the world step between them (which
    /// advances the frame the runtime's budgets count by) is not in the returned seconds.
    double pump_all() {
        double seconds = 0.0;
        while (controller.actions()->has_pending_actions()) {
            const auto start = std::chrono::steady_clock::now();
            controller.physics_step().run_physics_frame();
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            stage.process_physics(eng::Stage::PHYSICS_STEP);
        }
        return seconds;
    }

    /// Queues `count` hits of the ball, one slot after another from the `first`th, as the pegs'
    /// contacts queue them.
    void queue_hits(int count, int first = 0) {
        const std::vector<game::Peg*> pegs = controller.pegs()->peg_slots();
        for (int i = first; i < first + count; ++i) {
            game::Peg* peg = pegs[static_cast<size_t>(i) % pegs.size()];
            controller.actions()->resolve_peg_hit_score(peg, ball,
                                                        game::HitEvent::make(ball, peg, true, &run));
        }
    }

    test::ScopedTempDir user_dir;
    eng::Stage stage;
    game::RunState run;
    game::ItemsDatabase database{&run};
    game::RunLoadoutService loadout{&run, &database};
    game::GameEventBus bus;
    game::GameplayController controller;
    eng::Node* board = nullptr;
    std::shared_ptr<game::BallItem> ball_item;
    game::Ball* ball = nullptr;
    std::string missing;
};

void BM_PumpQueuedPegHitsOnTheBoard(benchmark::State& state) {
    ScoringBoard scoring;
    game::GameplayController& controller = scoring.controller;
    game::ActionResolver* resolver = controller.action_resolver();
    if (!scoring.missing.empty() || scoring.ball == nullptr || resolver == nullptr) {
        std::string why = "the scoring board could not be built: ";
        why += scoring.missing;
        state.SkipWithError(why.c_str());
        return;
    }
    // Counted by the ids the resolver hands out: the shot budget counts only while a shot is on.
    game::ActionFrameObserver* board_observer = controller.rounds()->shot_attribution();

    // One round of hits over every slot, counted and untimed: it also warms what the timed hits use.
    BindingCounter counter(board_observer);
    resolver->set_frame_observer(&counter, true);
    const int64_t counted_before = resolver->next_action_id();
    scoring.queue_hits(WARM_UP_HITS);
    scoring.pump_all();
    const int64_t counted_actions = resolver->next_action_id() - counted_before;
    resolver->set_frame_observer(board_observer, true);

    int64_t actions = 0;
    std::vector<double> rates;
    for (auto _ : state) {
        // The hits are numbered as they are queued, their follow-ups as they are resolved.
        const int64_t before = resolver->next_action_id();
        double seconds = 0.0;
        for (int queued = 0; queued < BOARD_HITS; queued += FRAME_HITS) {
            state.PauseTiming();
            scoring.queue_hits(std::min(FRAME_HITS, BOARD_HITS - queued), queued);
            state.ResumeTiming();
            seconds += scoring.pump_all();
        }
        const int64_t resolved = resolver->next_action_id() - before;
        actions += resolved;
        if (seconds > 0.0) {
            rates.push_back(static_cast<double>(resolved) / seconds);
        }
    }
    // A backlog no shot builds, reported beside: every hit's records wait in memory at once, so
    // the rate also shows what they cost the caches.
    const int64_t backlog_before = resolver->next_action_id();
    scoring.queue_hits(BOARD_HITS);
    const double backlog_seconds = scoring.pump_all();
    if (backlog_seconds > 0.0) {
        state.counters["backlog_actions_per_s"] =
            static_cast<double>(resolver->next_action_id() - backlog_before) / backlog_seconds;
    }
    state.SetItemsProcessed(actions);
    state.counters["actions_per_iteration"] =
        static_cast<double>(actions) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["rules_per_hit"] = static_cast<double>(counter.bindings) / WARM_UP_HITS;
    state.counters["actions_per_hit"] = static_cast<double>(counted_actions) / WARM_UP_HITS;
    state.counters["ball_in_play"] = scoring.ball->is_in_stage() ? 1 : 0;
    if (!rates.empty()) {
        // The median round of hits: one round slowed by another process on a shared machine says
        // nothing about the resolver, and a sum over the rounds would carry it.
        std::sort(rates.begin(), rates.end());
        state.counters["slowest_actions_per_s"] = rates.front();
        bench::check_budget(state, BOARD_ACTIONS_PER_S, rates[rates.size() / 2]);
    }
}
BENCHMARK(BM_PumpQueuedPegHitsOnTheBoard)->Unit(benchmark::kMillisecond)->Iterations(BOARD_ITERATIONS);

// The instructions of a hit on the scoring board, counted by callgrind over the pumps of a child
// run of BM_PumpQueuedPegHitsOnTheBoard (its warm-up round, its timed hits and its backlog).
// Without valgrind the figure is not measured and nothing is checked.
constexpr bench::Budget BOARD_INSTRUCTIONS_PER_HIT{"instructions_per_hit", 10000.0, bench::Bound::AT_MOST,
                                                   bench::Depends::NOTHING};

void BM_PumpInstructionsPerHitOnTheBoard(benchmark::State& state) {
    bench::CallgrindCount count;
    for (auto _ : state) {
        count = bench::callgrind_child_count("^BM_PumpQueuedPegHitsOnTheBoard/iterations",
                                             "game::ActionResolver::pump_budgeted*");
    }
    if (!count.counted) {
        std::fprintf(stderr, "BM_PumpQueuedPegHitsOnTheBoard/instructions: not measured: %s\n",
                     count.why.c_str());
        state.counters["instructions_measured"] = 0;
        return;
    }
    bench::check_budget(state, BOARD_INSTRUCTIONS_PER_HIT,
                        count.instructions / ((BOARD_ITERATIONS + 1) * BOARD_HITS + WARM_UP_HITS));
}
[[maybe_unused]] const auto* const BOARD_INSTRUCTIONS_BENCHMARK =
    benchmark::RegisterBenchmark("BM_PumpQueuedPegHitsOnTheBoard/instructions",
                                 BM_PumpInstructionsPerHitOnTheBoard) -> Iterations(1)
        -> Unit(benchmark::kMillisecond);

BENCHMARK(BM_BoardRuntimeStressShot)
    ->Args({27, 0})
    ->Args({10, 1})
    ->Iterations(6000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
