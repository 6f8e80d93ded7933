#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/paths.h"
#include "engine/scene/stage.h"
#include "game/actions/action_frame.h"
#include "game/actions/action_resolver.h"
#include "game/actions/board/action_frame_observer.h"
#include "game/actions/command_dispatch/gameplay_command.h"
#include "game/actions/gameplay_action.h"
#include "game/board/actors/ball.h"
#include "game/board/actors/ball_pool.h"
#include "game/board/actors/bucket.h"
#include "game/board/actors/peg.h"
#include "game/board/actors/physics_host.h"
#include "game/board/gameplay_controller.h"
#include "game/board/layout/board_config.h"
#include "game/board/layout/board_scene_builder.h"
#include "game/board/runtime/board_round_runtime.h"
#include "game/board/runtime/shot_score_attribution.h"
#include "game/core/vfx_request.h"
#include "game/flow/game_assembly.h"
#include "game/items/ball_item.h"
#include "game/items/bucket_item.h"
#include "game/items/keywords/keyword_registry.h"
#include "game/items/peg_item.h"
#include "game/items/relic_item.h"
#include "game/items/rules/rule_registry.h"
#include "game/items/run_state.h"
#include "game/run/game_event_bus.h"
#include "game/run/items_database.h"
#include "game/run/run_loadout_service.h"
#include "tests/support/scoped_shipped_texts.h"
#include "tests/support/scoped_virtual_clock.h"

namespace test {

/// What one step on a ShippedBoard set off: every action resolved, in the order they finished
/// (nested ones before the action that raised them), with the commands each committed.
struct BoardStep {
    std::vector<game::ActionFrameRef> frames;

    /// The frames of one action type ("peg_hit", "peg_destroy_request", ...).
    std::vector<game::ActionFrameRef> of(std::string_view action_type) const {
        std::vector<game::ActionFrameRef> found;
        for (const auto& frame : frames) {
            if (frame->action && frame->action->action_type == action_type) {
                found.push_back(frame);
            }
        }
        return found;
    }
    /// Every committed command of one type name ("add_imperishable", "destroy_peg", ...).
    std::vector<game::GameplayCommandRef> commands(std::string_view type_name) const {
        std::vector<game::GameplayCommandRef> found;
        for (const auto& frame : frames) {
            for (const auto& command : frame->commands) {
                if (command && command->type_name() == type_name) {
                    found.push_back(command);
                }
            }
        }
        return found;
    }
    /// The commands of one type, as their class.
    template <class Command>
    std::vector<std::shared_ptr<Command>> commands_as(std::string_view type_name) const {
        std::vector<std::shared_ptr<Command>> found;
        for (const auto& command : commands(type_name)) {
            if (auto typed = std::dynamic_pointer_cast<Command>(command)) {
                found.push_back(typed);
            }
        }
        return found;
    }
};

/// A play board as the game builds one, for tests that say what a shipped item does: the board
/// scene of BoardSceneBuilder on a stage that holds the game's scenes, the game's rules
/// (GameAssembly), a real GameplayController and the catalogue of the shipped content, whose
/// `build_rule_registry` registers the items' rules and the keyword rules as at every round start.
/// No physics runs unless a test steps it, so a ball stays where it was put.
///
///   test::ShippedBoard board;
///   board.place_peg("peg.substitute", 12);
///   board.place_peg("peg.stone", 13);
///   auto ball = board.add_ball("ball.demolition");
///   board.start_round();
///   game::Ball* node = board.launch(ball);
///   test::BoardStep step = board.hit(node, 13);  // the hit and all it set off
///   step.commands("destroy_peg"); board.peg(12)->peg_item()->imperishable_charges; board.texts;
struct ShippedBoard {
    /// The board shows what a player reads: the shipped translation tables, in English.
    ScopedShippedTexts shipped_texts;
    ScopedVirtualClock clock;
    eng::Stage stage;
    game::RunState run;
    game::ItemsDatabase database{&run};
    game::RunLoadoutService loadout{&run, &database};
    game::GameEventBus bus;
    game::GameplayController controller;
    game::PhysicsHost* board = nullptr;
    /// Every floating text the board asked for, in order.
    std::vector<std::string> texts;
    /// Every effect request; completed at once unless `hold_vfx`.
    std::vector<game::VfxRequestRef> vfx;
    bool hold_vfx = false;

    ShippedBoard() {
        eng::Paths::set_content_dir(BRIMWOLD_TEST_CONTENT_DIR);
        game::ItemsDatabase::reset_process_caches();
        // The keywords load again from the shipped content, whatever folder an earlier test used.
        game::KeywordRegistry::reset();
        game::GameAssembly::register_rules();
        game::GameAssembly::register_scenes(stage.scenes(), nullptr);
        board = stage.get_root()->add(game::BoardSceneBuilder::build(game::BoardConfig{}));
        bus.vfx_requested.connect([this](const game::VfxRequestRef& request) {
            vfx.push_back(request);
            if (!hold_vfx && request && request->handle) {
                request->handle->complete();
            }
        });
        controller.setup(&run, &database, &loadout, nullptr, board, board->get_node("PegsContainer"),
                         board->get_node("BallsContainer"), board->get_node("BucketsContainer"),
                         board->get_node("DropArea"),
                         dynamic_cast<game::BallPool*>(board->get_node("BallPool")),
                         board->get_node("WorldVfxLayer"), &bus);
        controller.events().feedback_text.connect(
            [this](const std::string& text, eng::Vector2, eng::Color) { texts.push_back(text); });
        _recorder.forward_to = controller.rounds() ? controller.rounds()->shot_attribution() : nullptr;
    }
    ~ShippedBoard() {
        if (controller.action_resolver() != nullptr) {
            controller.action_resolver()->set_frame_observer(_recorder.forward_to, true);
        }
        game::ItemsDatabase::reset_process_caches();
        eng::Paths::reset();
    }
    ShippedBoard(const ShippedBoard&) = delete;
    ShippedBoard& operator=(const ShippedBoard&) = delete;

    // ---- the loadout, from the shipped definitions -----------------------------------------------

    /// An owned copy of the shipped definition, added to the run without equipping it; fails the
    /// test (and answers null) for an unknown id.
    template <class ItemKind = game::Item>
    std::shared_ptr<ItemKind> own(std::string_view catalog_id) {
        const game::ItemRef definition = database.get_template_by_catalog_id(catalog_id);
        EXPECT_NE(definition, nullptr) << "no shipped item " << catalog_id;
        auto item = definition ? std::dynamic_pointer_cast<ItemKind>(definition->clone_item()) : nullptr;
        EXPECT_NE(item, nullptr) << catalog_id << " is not of the kind asked for";
        return item;
    }
    /// The shipped peg in board slot `slot` (0 to 26: rows of 5, 6, 5, 6, 5).
    std::shared_ptr<game::PegItem> place_peg(std::string_view catalog_id, int64_t slot) {
        auto peg = own<game::PegItem>(catalog_id);
        if (peg) {
            database.add_item(peg, false);
            run.peg_layout.push_back({peg->id(), slot});
        }
        return peg;
    }
    /// An equipped ball.
    std::shared_ptr<game::BallItem> add_ball(std::string_view catalog_id) {
        auto ball = own<game::BallItem>(catalog_id);
        if (ball) {
            database.add_item(ball, true);
        }
        return ball;
    }
    /// An equipped relic.
    std::shared_ptr<game::RelicItem> add_relic(std::string_view catalog_id) {
        auto relic = own<game::RelicItem>(catalog_id);
        if (relic) {
            database.add_item(relic, true);
        }
        return relic;
    }
    /// The shipped bucket in field position `index`.
    std::shared_ptr<game::BucketItem> set_bucket(int64_t index, std::string_view catalog_id) {
        auto item = own<game::BucketItem>(catalog_id);
        game::Bucket* node = bucket(index);
        EXPECT_NE(node, nullptr) << "no bucket " << index;
        if (item && node != nullptr) {
            node->assign_bucket_item(item, false);
        }
        return item;
    }

    // ---- the board --------------------------------------------------------------------------------

    /// Sets the pegs up from the run's layout, registers every rule anew and resolves the round
    /// start (round-start rules act then), as the board does when a round begins.
    BoardStep start_round() {
        controller.reset_round_runtime();
        controller.pegs()->setup_pegs();
        controller.actions()->rebuild_rule_registry();
        observe_resolver();
        return record([this] { controller.actions()->notify_round_start(); });
    }
    game::Peg* peg(int64_t slot) { return controller.pegs()->peg_slot_at(slot); }
    game::Bucket* bucket(int64_t index) const {
        eng::Node* buckets = board->get_node("BucketsContainer");
        return buckets != nullptr
                   ? dynamic_cast<game::Bucket*>(buckets->get_child(static_cast<size_t>(index)))
                   : nullptr;
    }
    /// The ball put into play at `position` as the player launches one (its drop counts as a
    /// launch for the rules that ask); null when the board refuses it.
    game::Ball* launch(const std::shared_ptr<game::BallItem>& ball,
                       eng::Vector2 position = {360.0f, 200.0f}) {
        game::Ball* node = nullptr;
        record([&] {
            controller.balls()->set_player_drop_pending_count_after_drop(0);
            node = controller.balls()->drop_ball(ball, position, true);
        });
        return node;
    }
    /// `ball` touching the peg in `slot`, through the peg's own contact handling.
    BoardStep hit(game::Ball* ball, int64_t slot) {
        return record([&] {
            game::Peg* target = peg(slot);
            EXPECT_NE(target, nullptr) << "no peg in slot " << slot;
            EXPECT_NE(ball, nullptr);
            if (target != nullptr && ball != nullptr) {
                EXPECT_TRUE(target->handle_ball_contact(*ball))
                    << "the peg in slot " << slot << " took no hit";
            }
        });
    }
    /// `ball` landing in bucket `index`.
    BoardStep land(game::Ball* ball, int64_t index) {
        return record([&] { controller.actions()->trigger_bucket_land_rule(ball, bucket(index)); });
    }

    /// Runs `act`, then the board's runtime frames (the action pump and the world mutation flush,
    /// without stepping physics) until nothing waits; what was resolved meanwhile.
    template <class Act>
    BoardStep record(Act act) {
        observe_resolver();
        _recorder.frames.clear();
        act();
        for (int frame = 0; frame < MAX_SETTLE_FRAMES; ++frame) {
            controller.physics_step().run_physics_frame();
            if (!controller.actions()->has_pending_actions()) {
                break;
            }
        }
        return BoardStep{std::move(_recorder.frames)};
    }

    /// The registry the board resolves with now.
    game::RuleRegistryRef registry() {
        return controller.action_resolver() != nullptr ? controller.action_resolver()->registry : nullptr;
    }
    int count_vfx(std::string_view id) const {
        int count = 0;
        for (const auto& request : vfx) {
            count += request && request->vfx_id == id ? 1 : 0;
        }
        return count;
    }

private:
    static constexpr int MAX_SETTLE_FRAMES = 240;

    /// Keeps every finished frame and passes everything on to the board's own observer (the
    /// shot's score attribution), so the board behaves as without it.
    struct Recorder : game::ActionFrameObserver {
        game::ActionFrameObserver* forward_to = nullptr;
        std::vector<game::ActionFrameRef> frames;

        bool wants_action_duration() const override {
            return forward_to && forward_to->wants_action_duration();
        }
        bool wants_step_durations() const override {
            return forward_to && forward_to->wants_step_durations();
        }
        bool wants_binding_durations() const override {
            return forward_to && forward_to->wants_binding_durations();
        }
        void record_action_duration(const std::string& type, int64_t usec) override {
            if (forward_to) {
                forward_to->record_action_duration(type, usec);
            }
        }
        void record_action_step_duration(const std::string& type, const std::string& step,
                                         int64_t usec) override {
            if (forward_to) {
                forward_to->record_action_step_duration(type, step, usec);
            }
        }
        void record_rule_binding_duration(const std::string& type, const std::string& phase,
                                          const std::string& rule_id, const std::string& owner,
                                          int64_t usec) override {
            if (forward_to) {
                forward_to->record_rule_binding_duration(type, phase, rule_id, owner, usec);
            }
        }
        void record_action_frame(const game::ActionFrameRef& frame) override {
            frames.push_back(frame);
            if (forward_to) {
                forward_to->record_action_frame(frame);
            }
        }
    };

    void observe_resolver() {
        if (controller.action_resolver() != nullptr) {
            controller.action_resolver()->set_frame_observer(&_recorder, true);
        }
    }

    Recorder _recorder;
};

/// One change to a board's members between two hits, for the tests of what is read from them.
struct BoardMemberChange {
    const char* what;
    std::function<void()> change;
};

/// The changes to a board's members every reader of them must see, to be run once in this order:
/// a peg given another item, cleared, moved, taken off and put back; a bucket given another card
/// and moved; a relic equipped, unequipped, woken in the bag, sold and bought. `compass` is a relic
/// of the run, not equipped; `horseshoe` one in the bag. `taken_off` holds the peg taken off until
/// it is put back.
inline std::vector<BoardMemberChange> board_member_changes(ShippedBoard& board,
                                                           const std::shared_ptr<game::RelicItem>& horseshoe,
                                                           const std::shared_ptr<game::RelicItem>& compass,
                                                           std::unique_ptr<eng::Node>& taken_off) {
    eng::Node* pegs = board.board->get_node("PegsContainer");
    eng::Node* buckets = board.board->get_node("BucketsContainer");
    return {
        {"a peg given another item",
         [&board] { board.peg(4)->set_peg_item(board.own<game::PegItem>("peg.gold")); }},
        {"a peg cleared", [&board] { board.peg(5)->clear_slot(); }},
        {"a peg moved", [pegs] { pegs->move_child(pegs->get_child(10), 0); }},
        {"a peg taken off the board",
         [pegs, &taken_off] { taken_off = pegs->remove_child(pegs->get_child(12)); }},
        {"a peg put back", [pegs, &taken_off] { pegs->add_child(std::move(taken_off)); }},
        {"a bucket given another card", [&board] { board.set_bucket(1, "bucket.x10_5"); }},
        {"a bucket moved", [buckets] { buckets->move_child(buckets->get_child(0), 2); }},
        {"a relic equipped",
         [&board, compass] {
             board.loadout.move_relic_to_equipped(compass->id(),
                                                  game::RunLoadoutService::SOURCE_RELIC_INVENTORY, -1, 1);
         }},
        {"a relic unequipped", [&board] { board.loadout.unequip_relic_from_slot(0); }},
        {"a relic woken in the bag", [horseshoe] { horseshoe->set_active_in_bag(true); }},
        {"a relic sold", [&board, horseshoe] { board.loadout.remove_relic_from_run(horseshoe->id()); }},
        {"a relic bought", [&board] { board.add_relic("relic.lucky_coin"); }},
    };
}

}  // namespace test
