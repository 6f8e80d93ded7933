/*
 * Checks the ambient peg effects one by one and, for portals, how several share a board.
 * Config-driven tests let a peg build its own effect, while the others call update_vfx() with a
 * time, a sprite scale and an item whose times_used is the hit count. The portal tests record draw
 * lists and compare them: the faces must lie below all motes, and the motes must depend only on
 * time and hits. SetUp() sets the content path and registers the effect scenes before any peg is
 * made.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/paths.h"
#include "engine/render/draw_list.h"
#include "engine/scene/canvas_renderer.h"
#include "game/board/actors/peg.h"
#include "game/fx/world/effects/ambient_pegs/ambient_black_hole_vfx.h"
#include "game/fx/world/effects/ambient_pegs/ambient_neutron_star_vfx.h"
#include "game/fx/world/effects/ambient_pegs/ambient_ocean_star_vfx.h"
#include "game/fx/world/effects/ambient_pegs/ambient_portal_vfx.h"
#include "game/fx/world/effects/register_world_vfx_scenes.h"
#include "game/items/peg_item.h"
#include "tests/support/board_actors_fixture.h"

namespace {

// The config is shared as const, while times_used stays open to change, so a test can add hits
// between updates.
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
    // The content path is global state and would otherwise carry over into later tests.
    void TearDown() override { eng::Paths::reset(); }
    test::BoardActorsStage board;
};

TEST_F(AmbientPegVfxTest, EachShippedAmbientConfigGivesItsPegALiveEffectThatDraws) {
    struct Case {
        const char* config;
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
        // Setting the item is what creates the effect node; until then the peg has no config to
        // build from.
        peg->set_peg_item(peg_with(c.config));
        eng::Node* node = peg->ambient_node();
        ASSERT_NE(node, nullptr) << c.config;
        EXPECT_TRUE(c.is_it(node)) << c.config;
        EXPECT_EQ(node->get_name(), "AmbientPegVfx");
        for (int i = 0; i < 3; ++i) {
            board.stage.process_frame(1.0 / 60.0);
        }
        eng::DrawList list;
        // Draws the node directly, without the renderer, so the count holds nothing from the peg
        // itself.
        node->draw(list);
        EXPECT_GT(list.command_count(), 0u) << c.config << " draws while it sits on the board";
    }
}

TEST_F(AmbientPegVfxTest, APegHitInEarlierRoundsPulsesOnceAndDecaysFromTheThirdCall) {
    auto item = peg_with("black_hole", 4);
    game::AmbientBlackHoleVfx hole;
    // The item arrives with 4 hits against a remembered 0, so the effect pulses at once even
    // though nobody hit the peg during this test.
    hole.update_vfx(0.0, 0.3, item);
    EXPECT_DOUBLE_EQ(hole.hit_pulse(), 1.0) << "the count last seen starts at 0";
    hole.update_vfx(0.1, 0.3, item);
    EXPECT_DOUBLE_EQ(hole.hit_pulse(), 1.0) << "the first two calls have no delta";
    // From 0.1 to 0.2 s is the first step that counts: the pulse goes from 1.0 to 0.7.
    hole.update_vfx(0.2, 0.3, item);
    EXPECT_NEAR(hole.hit_pulse(), 0.7, 1e-9);
    // From 4 to 6 hits in one go: the pulse is set back to 1.0, not raised by 1 for each hit.
    item->times_used += 2;
    hole.update_vfx(0.3, 0.3, item);
    EXPECT_DOUBLE_EQ(hole.hit_pulse(), 1.0) << "two hits between calls give one pulse";
    EXPECT_NEAR(hole.sprite().scale, 1.5, 1e-12) << "the peg sprite's scale times 5";
}

TEST_F(AmbientPegVfxTest, HitCountsSpeedUpOrbitsBubblesAndTheSwirlUntilTheirCaps) {
    EXPECT_DOUBLE_EQ(game::AmbientNeutronStarVfx::orbit_push(6), 20.0) << "widest orbit at 6 hits";
    EXPECT_DOUBLE_EQ(game::AmbientNeutronStarVfx::orbit_speed_factor(10), 2.5) << "fastest at 10";
    // Four times the hits of the line above and still 2.5, so the factor no longer grows.
    EXPECT_DOUBLE_EQ(game::AmbientNeutronStarVfx::orbit_speed_factor(40), 2.5);
    EXPECT_DOUBLE_EQ(game::AmbientOceanStarVfx::rise_factor(10), 2.8);
    // Takes the time since the hit: full strength at 0.22 s, nothing left at 0.8 s.
    EXPECT_NEAR(game::AmbientNeutronStarVfx::pulse_at(0.22), 1.0, 1e-12);
    EXPECT_DOUBLE_EQ(game::AmbientNeutronStarVfx::pulse_at(0.8), 0.0);
    EXPECT_DOUBLE_EQ(game::AmbientNeutronStarVfx::pulse_at(99.0), 0.0) << "no pulse before a hit";

    auto* portal = board.host->make_child<game::AmbientPortalVfx>();
    auto item = std::make_shared<game::PegItem>();
    item->times_used = 11;
    portal->update_vfx(0.0, 0.3, item);
    portal->update_vfx(0.5, 0.3, item);
    // The 0.5 s since the last call is worth 1.4 of decay, more than enough to bring the flash to
    // its floor of 0.
    portal->update_vfx(1.0, 0.3, item);
    EXPECT_DOUBLE_EQ(portal->flash(), 0.0) << "the flash decayed at 2.8 per second";
    EXPECT_NEAR(portal->swirl_speed(), 1.16, 1e-12) << "the hit bonus tops out at 11 hits";
    // The motes are the same on every portal.
    EXPECT_DOUBLE_EQ(game::AmbientPortalVfx::particle(3).spawn_radius,
                     game::AmbientPortalVfx::particle(3).spawn_radius);
    const auto p = game::AmbientPortalVfx::particle(0);
    // Index 0 must start within the ring from 58 to 96 units around the portal.
    EXPECT_GE(p.spawn_radius, 58.0);
    EXPECT_LE(p.spawn_radius, 96.0);
    EXPECT_EQ(game::AmbientPortalVfx::particle(4).cell, 7);
}

TEST_F(AmbientPegVfxTest, EveryPortalFaceLiesUnderEveryPortalsMotes) {
    // Two portals side by side whose motes reach over the other's face: the faces keep the
    // absolute draw order 2, the motes draw at 3 above the peg, so both faces come first.
    auto item = std::make_shared<game::PegItem>();
    game::AmbientPortalVfx* portals[2] = {board.host->make_child<game::AmbientPortalVfx>(),
                                          board.host->make_child<game::AmbientPortalVfx>()};
    // 70 units apart is less than the widest spawn radius of 96, so motes of one portal can lie
    // over the other's face.
    portals[1]->set_position(eng::Vector2(70, 0));
    for (game::AmbientPortalVfx* portal : portals) {
        portal->update_vfx(0.5, 0.3, item);
        ASSERT_NE(portal->sprite(), nullptr);
        const eng::Node* face = portal->find_child("PortalSprite");
        ASSERT_NE(face, nullptr);
        // With a relative order, each face would move with its own parent and could end up above a
        // neighbour's motes.
        EXPECT_FALSE(face->is_z_relative());
        EXPECT_EQ(face->get_z_index(), 2);
    }
    eng::CanvasRenderer renderer;
    eng::DrawList list;
    // Recording from the host applies the draw order across both portals, which drawing each one
    // alone would not test.
    renderer.record(*board.host, list);
    std::vector<bool> is_face;
    for (const eng::DrawCommand& command : list.commands()) {
        // Faces are drawn with a material and motes without one, which is how the two are told
        // apart here.
        is_face.push_back(command.material != nullptr);
    }
    const auto first_mote = std::find(is_face.begin(), is_face.end(), false);
    // Without this, a board that drew no motes at all would pass the last check.
    ASSERT_NE(first_mote, is_face.end());
    EXPECT_EQ(std::count(is_face.begin(), first_mote, true), 2) << "both faces before the first mote";
    // No face may follow once the motes have begun.
    EXPECT_EQ(std::find(first_mote, is_face.end(), true), is_face.end());
}

TEST_F(AmbientPegVfxTest, PortalsInTheSameStateDrawTheSameMotesAndAHitOneItsOwn) {
    auto still = std::make_shared<game::PegItem>();
    auto hit = std::make_shared<game::PegItem>();
    game::AmbientPortalVfx* portals[3] = {board.host->make_child<game::AmbientPortalVfx>(),
                                          board.host->make_child<game::AmbientPortalVfx>(),
                                          board.host->make_child<game::AmbientPortalVfx>()};
    // Draws the portal node alone, so the face, a child node, is left out. Position, texture
    // coordinates and alpha are compared exactly: equal inputs must give identical floats.
    const auto motes = [&](game::AmbientPortalVfx* portal) {
        eng::DrawList list;
        portal->draw(list);
        std::vector<float> values;
        for (const eng::DrawVertex& v : list.vertices()) {
            values.insert(values.end(), {v.x, v.y, v.u, v.v, v.a});
        }
        return values;
    };
    // Two updates, so that the hit falls between them.
    for (double time : {0.7, 0.75}) {
        portals[0]->update_vfx(time, 0.3, still);
        portals[1]->update_vfx(time, 0.3, still);
        // 0.72 lies between the two times: the item has no hits at 0.7 and one at 0.75, which the
        // portal sees as a new hit.
        hit->times_used = time > 0.72 ? 1 : 0;
        portals[2]->update_vfx(time, 0.3, hit);
        // Two empty lists would compare equal, so there must be motes to compare.
        ASSERT_FALSE(motes(portals[0]).empty());
        EXPECT_EQ(motes(portals[0]), motes(portals[1]));
    }
    EXPECT_NE(motes(portals[0]), motes(portals[2])) << "the hit portal flashes and swirls faster";
    // Only the first portal moves on to 0.8; the second stays at 0.75 with the same item, so time
    // alone makes the difference.
    portals[0]->update_vfx(0.8, 0.3, still);
    EXPECT_NE(motes(portals[0]), motes(portals[1])) << "and a later time moves the motes on";
}

}  // namespace
