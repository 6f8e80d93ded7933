#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "engine/time/wait.h"
#include "game/fx/world/framework/world_vfx_layer.h"
#include "game/screens/home_screen_navigator.h"

namespace test {

/// Records what the home screen asks of the scene flow. Its FX hub warm-up reports
/// `fx_units_reported` units (one per frame) after announcing `fx_units_announced`.
class FrontDoorFakeNavigator : public game::HomeScreenNavigator {
public:
    std::vector<std::string> calls;
    int fx_units_announced = 0;
    int fx_units_reported = 0;
    bool has_collection = false;
    game::CollectionRequest last_collection_request;
    std::unique_ptr<game::WorldVfxLayer> kept_world_layer;
    /// Called with each FX unit as it is reported (to look at the bar mid-way).
    std::function<void(int)> on_fx_unit;
    /// What the home screen's play-screen preview gets as its flow; none by default.
    game::BoardSceneHost* board_host = nullptr;

    void load_game() override { calls.push_back("load_game"); }
    void load_game_from_save() override { calls.push_back("load_game_from_save"); }
    void preload_game() override { calls.push_back("preload_game"); }
    bool open_collection(const game::CollectionRequest& request) override {
        calls.push_back("open_collection");
        last_collection_request = request;
        return has_collection;
    }
    int fx_layer_prewarm_units() const override { return fx_units_announced; }
    eng::Task prewarm_fx_layer(eng::Node&, std::function<void()> progress, double speed) override {
        calls.push_back("prewarm_fx_layer x" + std::to_string(static_cast<int>(speed)));
        for (int i = 0; i < fx_units_reported; ++i) {
            co_await eng::Wait::next_frame();
            progress();
            if (on_fx_unit) {
                on_fx_unit(i + 1);
            }
        }
    }
    void store_prewarmed_world_vfx_layer(std::unique_ptr<game::WorldVfxLayer> layer) override {
        calls.push_back("store_prewarmed_world_vfx_layer");
        kept_world_layer = std::move(layer);
    }
    game::BoardSceneHost* board_scene_host() override { return board_host; }
};

}  // namespace test
