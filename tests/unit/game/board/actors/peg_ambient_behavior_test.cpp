/*
 * Checks the ambient effects a peg can carry: how an item's config becomes a node on the peg, how
 * the registry hands out behaviours by name, and how the orbit and the glow move. Setting an item
 * on the peg drives the first two tests, where the vfx_script entry names the behaviour and the
 * remaining entries tune it. The peg's node owns the drawing, and its behaviour computes the
 * motion each frame.
 */
#include "game/board/actors/peg_ambient_behavior_registry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/draw_list.h"
#include "game/board/actors/flat_sprite.h"
#include "game/board/actors/peg.h"
#include "game/board/actors/peg_ambient_glow.h"
#include "game/board/actors/peg_ambient_orbit.h"
#include "game/board/actors/peg_ambient_vfx_node.h"
#include "tests/support/board_actors_fixture.h"
#include "tests/support/log_capture.h"

namespace {

// The dictionary is moved into a shared constant one, so a config cannot be changed through the
// item once it is built.
std::shared_ptr<game::PegItem> peg_with_ambient(eng::Dictionary config) {
    auto item = std::make_shared<game::PegItem>();
    item->ambient_vfx_config = std::make_shared<const eng::Dictionary>(std::move(config));
    return item;
}

TEST(PegAmbientBehavior, ABehaviourAloneMakesAPlainNodeTheSlotDrives) {
    test::BoardActorsStage board;
    auto* peg = board.host->make_child<game::Peg>();
    eng::Dictionary config;
    config.set("vfx_script", eng::Variant(game::PegAmbientBehaviorRegistry::ORBIT));
    config.set("node_name", eng::Variant("Sparks"));
    config.set("count", eng::Variant(int64_t{4}));
    config.set("add_behind_sprite", eng::Variant(false));
    peg->set_peg_item(peg_with_ambient(config));

    auto* node = dynamic_cast<game::PegAmbientVfxNode*>(peg->ambient_node());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->get_name(), "Sparks");
    // The last child of the container is drawn over those before it, which is what false for
    // add_behind_sprite asks for.
    EXPECT_EQ(peg->visual_container()->get_child(peg->visual_container()->get_child_count() - 1), node)
        << "in front of the sprite when not asked behind it";
    EXPECT_TRUE(peg->sprite()->is_visible());
    auto* orbit = dynamic_cast<game::PegAmbientOrbit*>(node->behavior());
    ASSERT_NE(orbit, nullptr);
    ASSERT_EQ(orbit->heads().size(), 4u);
    const eng::Vector2 start = orbit->heads()[0];
    EXPECT_NEAR(start.length(), 24.0, 1e-9);

    board.stage.process_frame(0.25);
    // The first head starts at angle 0, so its angle after one frame is the whole turn: 0.25 s at
    // 2.4 radians a second gives 0.6.
    EXPECT_NEAR(std::atan2(orbit->heads()[0].y, orbit->heads()[0].x), 0.25 * 2.4, 1e-9)
        << "turned by the frame";
    eng::DrawList list;
    node->draw(list);
    EXPECT_GT(list.command_count(), 0u);

    peg->set_peg_item(std::make_shared<game::PegItem>());
    EXPECT_EQ(peg->ambient_node(), nullptr) << "an item without the effect takes it away";
}

TEST(PegAmbientBehavior, AnUnknownBehaviourIsWarnedAboutAndTheSlotShowsItsPeg) {
    test::BoardActorsStage board;
    auto* peg = board.host->make_child<game::Peg>();
    // The capture has to exist before the item is set, since the warning is logged during that
    // call.
    test::ScopedLogCapture log;
    eng::Dictionary config;
    config.set("vfx_script", eng::Variant("peg_ambient.missing"));
    peg->set_peg_item(peg_with_ambient(config));
    EXPECT_TRUE(log.contains("Peg: ambient effect config yields no 2D node: peg_ambient.missing"));
    EXPECT_EQ(peg->ambient_node(), nullptr);
    EXPECT_TRUE(peg->sprite()->is_visible());
}

TEST(PegAmbientBehavior, RegistryRefusesEmptyAndTakenNames) {
    game::PegAmbientBehaviorRegistry registry;
    // The built-in names are registered first, so the glow's name is already taken when it is
    // offered again below. A refusal returns false and logs, and the earlier entry stays.
    game::PegAmbientBehaviorRegistry::register_builtin_behaviors(registry);
    test::ScopedLogCapture log;
    auto factory = [](const eng::Dictionary& c) -> std::unique_ptr<game::PegAmbientBehavior> {
        return std::make_unique<game::PegAmbientGlow>(c);
    };
    EXPECT_FALSE(registry.register_behavior(game::PegAmbientBehaviorRegistry::GLOW, factory));
    EXPECT_FALSE(registry.register_behavior("", factory));
    EXPECT_TRUE(log.contains("PegAmbientBehaviorRegistry: cannot register behaviour peg_ambient.glow"));
    EXPECT_TRUE(registry.register_behavior("peg_ambient.test", factory));
    EXPECT_NE(registry.make("peg_ambient.test", eng::Dictionary()), nullptr);
    // An unknown name gives null and no default effect, so a caller has to check the result.
    EXPECT_EQ(registry.make("peg_ambient.none", eng::Dictionary()), nullptr);
}

TEST(PegAmbientGlow, BreathesBetweenItsLowAndFullAlpha) {
    eng::Dictionary config;
    config.set("period", eng::Variant(2.0));
    config.set("pulse", eng::Variant(0.5));
    config.set("color", eng::Variant(eng::Color(1.0f, 1.0f, 1.0f, 0.8f)));
    game::PegAmbientGlow glow(config);
    struct Case {
        double t, alpha, radius;
    };
    // At a quarter period the wave peaks, at three quarters it is at its low point.
    for (const Case& c : {Case{0.0, 0.6, 30.0}, Case{0.5, 0.8, 30.0 * 1.075}, Case{1.5, 0.4, 30.0 * 0.925}}) {
        // The first argument is the time since the start and not a step: 1.5 is passed right after
        // 0.5 and gives the value for 1.5, so nothing adds up between calls.
        glow.update_vfx(c.t, 0.59765625, nullptr);
        EXPECT_NEAR(glow.current_alpha(), c.alpha, 1e-6) << c.t;
        EXPECT_NEAR(glow.current_radius(), c.radius, 1e-9) << c.t;
    }
}

}  // namespace
