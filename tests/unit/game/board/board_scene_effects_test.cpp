/*
 * Plays whole shots on a board full of coil pegs and compares effects requested on the event bus
 * with effects the world layer really played. Requests are counted by a bus listener, plays and
 * refusals come from the layer's pool metrics, and active nodes are sampled frame by frame. The
 * listener is connected before the round begins, and the pool counters are reset once the first
 * shot is ready, so the metrics cover the shots.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/board/board_scene.h"
#include "game/fx/world/effects/register_world_vfx_scenes.h"
#include "game/fx/world/framework/peg_vfx_factory.h"
#include "game/fx/world/framework/world_vfx_layer.h"
#include "game/items/peg_item.h"
#include "game/run/game_event_bus.h"
#include "game/run/items_database.h"
#include "tests/support/play_screen_harness.h"

namespace {

using game::BoardTurnPhase;

// Reads one number from the nested metrics: entries, then the effect id, then the counter.
int64_t entry_count(const eng::Dictionary& metrics, const char* id, const char* key) {
    return metrics.get("entries").as_dictionary().get(id).as_dictionary().get(key).as_int();
}

// A board of coil pegs holding imperishable charges, played with the real runtimes: every
// scoring hit next to a coil asks for its lightning and every knock for the shield, and the
// world effect layer plays each of them (no request refused for want of a node or a scene).
TEST(BoardSceneEffectsTest, CoilLightningShieldsAndPegHitsAreDrawnOnARealBoard) {
    test::PlayScreenHarness h(false);
    // The game registers its effect scenes at start-up; the harness's bare stage needs them too.
    game::register_world_vfx_scenes(h.stage.scenes());
    game::ItemsDatabase& database = *h.state().database;
    const auto coil = database.get_peg_template_by_catalog_id("peg.coil");
    ASSERT_NE(coil, nullptr);
    h.run().peg_layout.clear();
    for (int64_t slot = 0; slot < h.run().total_peg_slots; ++slot) {
        // Each slot needs its own clone, because layout records refer to pegs by id and charges
        // are spent per item. The clone is added to the database before its id goes into the
        // layout, so that setup can resolve it.
        auto peg = std::static_pointer_cast<game::PegItem>(coil->clone_item());
        peg->imperishable_charges = 3;
        database.add_item(peg, false);
        h.run().peg_layout.push_back({peg->id(), slot});
    }
    std::map<std::string, int> requested;
    h.context->bus->vfx_requested.connect(
        [&requested](const game::VfxRequestRef& request) { ++requested[request->vfx_id]; });
    h.scene->begin_round();
    ASSERT_TRUE(h.run_until_phase(BoardTurnPhase::SHOT_READY, 5.0));
    game::WorldVfxLayer* layer = h.scene->world_vfx_layer();
    ASSERT_NE(layer, nullptr);
    layer->reset_vfx_pool_debug_counters();
    int drawn_lightning = 0;
    // Stops once both effects have been requested three times or the round is ending. Indexing the
    // map creates a missing entry at 0, so asking before the first request is fine.
    while (h.scene->turn_phase() != BoardTurnPhase::ROUND_FINISHING &&
           (requested["peg.coil_counter_lightning"] < 3 || requested["imperishable_shield"] < 3)) {
        ASSERT_TRUE(h.run_until(
            [&h] {
                return h.scene->can_player_drop() || h.scene->turn_phase() == BoardTurnPhase::ROUND_FINISHING;
            },
            60.0));
        if (h.scene->can_player_drop()) {
            h.scene->launch_aimed_ball();
        }
        // active_count describes the current moment, so it has to be read during the shot;
        // afterwards the node may already be parked. At most 120 frames are sampled per shot, and
        // the wait at the top of the loop covers the rest.
        for (int i = 0; i < 120 && !h.scene->can_player_drop(); ++i) {
            h.frame();
            const eng::Dictionary now = layer->get_vfx_pool_debug_metrics();
            drawn_lightning += entry_count(now, "peg.coil_counter_lightning", "active_count") > 0 ? 1 : 0;
        }
    }
    // Only one request is demanded although the loop aims for three, since the round may finish
    // first.
    ASSERT_GE(requested["peg.coil_counter_lightning"], 1) << "coil pegs score their neighbours' hits";
    ASSERT_GE(requested["imperishable_shield"], 1) << "knocked pegs with charges flash";
    const eng::Dictionary metrics = layer->get_vfx_pool_debug_metrics();
    for (const char* id : {"peg.coil_counter_lightning", "imperishable_shield"}) {
        EXPECT_GE(entry_count(metrics, id, "plays"), 1) << id;
        EXPECT_EQ(entry_count(metrics, id, "no_available"), 0) << id << " was refused";
    }
    EXPECT_EQ(metrics.get("no_available_count").as_int(), 0);
    EXPECT_GT(drawn_lightning, 0) << "a lightning node was on the board, playing";
    // Peg hit effects are reported in a nested dictionary with entries of its own, apart from the
    // world effects counted above.
    const eng::Dictionary pegs = metrics.get("peg_hit_vfx").as_dictionary();
    EXPECT_TRUE(pegs.get("entries").as_dictionary().has("fx/peg_hit/peg_space_ripple_vfx"))
        << "the coil's hit ripple played through the peg effect factory";
}

}  // namespace
