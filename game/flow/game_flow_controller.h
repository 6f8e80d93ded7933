#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/object_id.h"
#include "engine/scene/node.h"
#include "engine/time/task.h"

namespace game {

class GameContext;
class MainSceneRouter;
class OverlayController;

/// Carries a run from the starting roll through board rounds, the reward choice and the shop,
/// round after round: resumes a restored run by its saved flow state, reacts to the run's flow
/// requests on the bus (each guarded, range-checked and dropped silently when it does not
/// apply), calls the game state's step for each, writes the autosave at its save points and
/// shows scenes through the router and overlays through the overlay controller.
///
/// A child of the in-run root `Game`, named "GameFlowController", with the router and the
/// overlay controller as its children. It owns none of the run: the context is shared, the
/// router and overlays are held by id. Its waits are tasks of its own node, so they end with
/// the game screen. Main thread only.
class GameFlowController : public eng::Node {
public:
    static constexpr const char* NODE_NAME = "GameFlowController";

    GameFlowController();

    std::shared_ptr<GameContext> context;
    /// The bus handlers are connected (once per controller).
    bool context_bound = false;
    /// The play screen has been prepared behind the starting roll; never reset.
    bool start_board_preview_ready = false;

    /// Stores the three and connects the bus handlers, once.
    void bind(std::shared_ptr<GameContext> run_context, MainSceneRouter* router, OverlayController* overlays);
    /// Resumes or begins the run by its flow state; does not wait for the round it starts.
    void start();

    MainSceneRouter* router() const;
    OverlayController* overlays() const;

    // ---- bus handlers (public for the screens' tests) ---------------------------------------
    void on_start_balls_confirmed();
    void on_round_cleared();
    void on_round_retry_requested();
    void on_reward_picked(int64_t index);
    void on_reward_skipped();
    void on_shop_offer_buy_requested(int64_t index);
    void on_shop_refresh_requested();
    void on_shop_next_requested();
    void on_shop_bag_requested();
    void on_bag_closed();

private:
    void start_board_round(bool reuse_current_scene);
    eng::Task show_board_round(bool reuse_current_scene);
    void show_starting_roll();
    eng::Task finish_roll_animation(eng::ObjectId overlay);
    eng::Task prepare_start_preview_board();
    void show_reward_choice();
    void open_shop(bool generate_new_offers);
    /// A play screen could not be made: logged; a scenario run cannot go on and quits.
    void report_board_unavailable();
    /// A scripted run that cannot go on ends with the reason instead of waiting; true when a
    /// scenario was active and has been told to quit.
    static bool abort_scenario_if_active(const std::string& reason);

    eng::ObjectId _router;
    eng::ObjectId _overlays;
};

}  // namespace game
