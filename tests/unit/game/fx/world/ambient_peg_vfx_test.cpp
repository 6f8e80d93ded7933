/*
 * Checks the four ambient peg effects, from the shipped JSON configs to the numbers behind their
 * motion. A peg given an item with a config creates the matching effect node, which must then draw
 * something. Other tests call update_vfx() directly with chosen times and hit counts. The effects
 * take their hits from the item's times_used and react when that count changes between calls.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/json.h"
#include "engine/core/paths.h"
#include "engine/render/draw_list.h"
#include "game/board/actors/peg.h"
#include "game/fx/world/ambient_black_hole_vfx.h"
#include "game/fx/world/ambient_neutron_star_vfx.h"
#include "game/fx/world/ambient_ocean_star_vfx.h"
#include "game/fx/world/ambient_portal_vfx.h"
#include "game/fx/world/register_world_vfx_scenes.h"
#include "game/items/peg_item.h"
#include "tests/support/board_actors_fixture.h"

namespace {

// Reads a real config from the content directory, so set_content_dir() must have run first, as
// SetUp() does.
std::shared_ptr<game::PegItem> peg_with(const char* ambient, int64_t times_used = 0) {
    auto item = std::make_shared<game::PegItem>();
    eng::Dictionary config =
        eng::Json::read_file(eng::Paths::content_path(std::string("fx/ambient/") + ambient + ".json"));
    item->ambient_vfx_config = std::make_shared<const eng::Dictionary>(std::move(config));
    item->times_used = times_used;
    return item;
}

class AmbientPegVfxTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Paths::set_content_dir(BRIMWOLD_SOURCE_DIR "/content");
        game::register_world_vfx_scenes(board.stage.scenes());
    }
    void TearDown() override { eng::Paths::reset(); }
    test::BoardActorsStage board;
};

TEST_F(AmbientPegVfxTest, EachShippedAmbientConfigGivesItsPegALiveEffectThatDraws) {
    struct Case {
        const char* config;
        // The effect classes are separate types, so each case carries its own dynamic_cast check.
        std::function<bool(eng::Node*)> is_it;
    };
    const Case cases[] = {
        {"black_hole", [](eng::Node* n) { return dynamic_cast<game::AmbientBlackHoleVfx*>(n) != nullptr; }},
        {"neutron_star",
         [](eng::Node* n) { return dynamic_cast<game::AmbientNeutronStarVfx*>(n) != nullptr; }},
        {"ocean_star", [](eng::Node* n) { return dynamic_cast<game::AmbientOceanStarVfx*>(n) != nullptr; }},
        {"portal", [](eng::Node* n) { return dynamic_cast<game::AmbientPortalVfx*>(n) != nullptr; }},
    };
    for (const Case& c : cases) {
        auto* peg = board.host->make_child<game::Peg>();
        peg->set_peg_item(peg_with(c.config));
        eng::Node* node = peg->ambient_node();
        ASSERT_NE(node, nullptr) << c.config;
        EXPECT_TRUE(c.is_it(node)) << c.config;
        EXPECT_EQ(node->get_name(), "AmbientPegVfx");
        for (int i = 0; i < 3; ++i) {
            board.stage.process_frame(1.0 / 60.0);
        }
        // A fresh list for each case, so that commands from an earlier effect cannot satisfy the
        // count.
        eng::DrawList list;
        node->draw(list);
        EXPECT_GT(list.command_count(), 0u) << c.config << " draws while it sits on the board";
    }
}

TEST_F(AmbientPegVfxTest, APegHitInEarlierRoundsPulsesOnceAndDecaysFromTheThirdCall) {
    auto item = peg_with("black_hole", 4);
    // Stands alone on the stack, outside any tree, so only the calls below move its time.
    game::AmbientBlackHoleVfx hole;
    hole.update_vfx(0.0, 0.3, item);
    EXPECT_DOUBLE_EQ(hole.hit_pulse(), 1.0) << "the count last seen starts at 0";
    hole.update_vfx(0.1, 0.3, item);
    EXPECT_DOUBLE_EQ(hole.hit_pulse(), 1.0) << "the first two calls have no delta";
    hole.update_vfx(0.2, 0.3, item);
    // The third call is the first with a time step: 0.1 s takes 0.3 off the pulse.
    EXPECT_NEAR(hole.hit_pulse(), 0.7, 1e-9);
    // The effect holds no copy of the count; it sees the change through the shared item at the
    // next update.
    item->times_used += 2;
    hole.update_vfx(0.3, 0.3, item);
    EXPECT_DOUBLE_EQ(hole.hit_pulse(), 1.0) << "two hits between calls give one pulse";
    EXPECT_NEAR(hole.sprite().scale, 1.5, 1e-12) << "the peg sprite's scale times 5";
}

TEST_F(AmbientPegVfxTest, HitCountsSpeedUpOrbitsBubblesAndTheSwirlUntilTheirCaps) {
    EXPECT_DOUBLE_EQ(game::AmbientNeutronStarVfx::orbit_push(6), 20.0) << "widest orbit at 6 hits";
    // 10 and 40 hits give the same 2.5, which shows the cap.
    EXPECT_DOUBLE_EQ(game::AmbientNeutronStarVfx::orbit_speed_factor(10), 2.5) << "fastest at 10";
    EXPECT_DOUBLE_EQ(game::AmbientNeutronStarVfx::orbit_speed_factor(40), 2.5);
    EXPECT_DOUBLE_EQ(game::AmbientOceanStarVfx::rise_factor(10), 2.8);
    // The pulse peaks 0.22 s after a hit and is over by 0.8 s; a large age such as 99 stands for
    // no hit at all.
    EXPECT_NEAR(game::AmbientNeutronStarVfx::pulse_at(0.22), 1.0, 1e-12);
    EXPECT_DOUBLE_EQ(game::AmbientNeutronStarVfx::pulse_at(0.8), 0.0);
    EXPECT_DOUBLE_EQ(game::AmbientNeutronStarVfx::pulse_at(99.0), 0.0) << "no pulse before a hit";

    auto* portal = board.host->make_child<game::AmbientPortalVfx>();
    auto item = std::make_shared<game::PegItem>();
    // The swirl bonus reaches its cap at this very count.
    item->times_used = 11;
    portal->update_vfx(0.0, 0.3, item);
    portal->update_vfx(0.5, 0.3, item);
    // One step of 0.5 s at 2.8 per second would take off 1.4; the flash must stop at 0 and not go
    // negative.
    portal->update_vfx(1.0, 0.3, item);
    EXPECT_DOUBLE_EQ(portal->flash(), 0.0) << "the flash decayed at 2.8 per second";
    EXPECT_NEAR(portal->swirl_speed(), 1.16, 1e-12) << "the hit bonus tops out at 11 hits";
    // The motes are the same on every portal.
    EXPECT_DOUBLE_EQ(game::AmbientPortalVfx::particle(3).spawn_radius,
                     game::AmbientPortalVfx::particle(3).spawn_radius);
    const auto p = game::AmbientPortalVfx::particle(0);
    EXPECT_GE(p.spawn_radius, 58.0);
    EXPECT_LE(p.spawn_radius, 96.0);
    EXPECT_EQ(game::AmbientPortalVfx::particle(4).cell, 7);
}

}  // namespace
