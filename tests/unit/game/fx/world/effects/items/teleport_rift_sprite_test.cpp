/*
 * Checks the sprite that draws a teleport rift: how far it opens in each mode, and which texture
 * and material it ends up with. The effect's own clock drives the opening, and the sprite passes
 * that value on as two shader parameters. The tests cover the bare opening curve, two pooled plays
 * on a stage, and a rift whose content folder holds no shader program.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/paths.h"
#include "game/fx/world/effects/items/teleport_rift_sprite.h"
#include "game/fx/world/effects/items/teleport_rift_vfx.h"
#include "tests/support/scoped_temp_dir.h"
#include "tests/support/world_vfx_fixture.h"

namespace {

using game::TeleportRiftSprite;
using game::TeleportRiftVfx;

constexpr double NEAR = 1e-6;

// Line length and open ratio must carry the same value at any moment, so both are compared with
// one expected opening.
void expect_opening(const TeleportRiftSprite& sprite, double value, const char* when) {
    EXPECT_NEAR(sprite.param(TeleportRiftSprite::LINE_LENGTH), value, NEAR) << when;
    EXPECT_NEAR(sprite.param(TeleportRiftSprite::OPEN_RATIO), value, NEAR) << when;
}

// Sucking in opens in a straight line over 0.2 s and then stays open, so 0.1 gives 0.5. Spitting
// out is closed until 0.25 s, jumps to fully open and closes over the next 0.25 s, so 0.375 gives
// 1 - 0.125 / 0.25 = 0.5. The samples at 0.24 and 0.25 pin the two sides of that jump.
TEST(TeleportRiftSprite, OpeningFollowsEachModeOnTheEffectsClock) {
    TeleportRiftVfx rift;
    struct Case {
        const char* mode;
        double e;
        double opening;
    };
    const Case cases[] = {
        {"suck_in", 0.0, 0.0},  {"suck_in", 0.1, 0.5},   {"suck_in", 0.2, 1.0},   {"suck_in", 0.5, 1.0},
        {"spit_out", 0.0, 0.0}, {"spit_out", 0.24, 0.0}, {"spit_out", 0.25, 1.0}, {"spit_out", 0.375, 0.5},
        {"spit_out", 0.5, 0.0}, {"spit_out", 0.7, 0.0},
    };
    for (const Case& c : cases) {
        rift.play({{"mode", c.mode}});
        EXPECT_NEAR(rift.rift_opening(c.e), c.opening, NEAR) << c.mode << " at " << c.e;
    }
}

TEST(TeleportRiftSprite, HiddenLineGetsThePlaceholderAndProgramOpensInSuckInAndClosesInSpitOut) {
    test::WorldVfxFixture fx;
    const char* id = game::WorldVfxLayer::VFX_TELEPORT_RIFT;
    // No mode is given, and the checks below show that the rift then behaves as a suck-in.
    game::VfxHandleRef suck = fx.request(id, {300, 900}, {{"target_pos", eng::Vector2(300, 120)}});
    auto* rift = fx.node_of<TeleportRiftVfx>(id);
    ASSERT_NE(rift, nullptr);
    TeleportRiftSprite& sprite = rift->rift_sprite();
    EXPECT_EQ(rift->get_node_or_null(TeleportRiftVfx::RIFT_SPRITE_NAME), &sprite) << "the scene holds it";
    ASSERT_NE(sprite.texture, nullptr);
    EXPECT_EQ(sprite.texture->width(), 320);
    EXPECT_EQ(sprite.texture->height(), 160);
    ASSERT_NE(sprite.material, nullptr) << "the rift program loads from the content folder";
    EXPECT_NE(sprite.material->shader()->fragment_source().find("open_ratio"), std::string::npos);
    expect_opening(sprite, 0.0, "play closes it");

    fx.frames(6);
    expect_opening(sprite, 0.5, "halfway through its 0.2 s opening");
    fx.frames(6);
    expect_opening(sprite, 1.0, "open at 0.2 s");
    bool ever_shown = false;
    // The 60-frame limit keeps a play that never completes from hanging the test; the completion
    // check after the loop then fails instead. The shown flag gathers over both plays and is
    // judged once at the end.
    for (int frame = 0; frame < 60 && !suck->completed; ++frame) {
        fx.frames(1);
        ever_shown = ever_shown || sprite.is_visible_on_stage();
    }
    EXPECT_TRUE(suck->completed);
    expect_opening(sprite, 1.0, "stays open to the end of the suck-in");

    game::VfxHandleRef spit = fx.request(id, {300, 120}, {{"mode", "spit_out"}});
    ASSERT_EQ(fx.node_of<TeleportRiftVfx>(id), rift) << "the pooled node plays again";
    expect_opening(sprite, 0.0, "every play closes it");
    fx.frames(12);
    expect_opening(sprite, 0.0, "closed until the close starts at 0.25 s");
    fx.frames(6);
    // Eighteen frames make 0.3 s, so the opening is 1 - (0.3 - 0.25) / 0.25 = 0.8.
    expect_opening(sprite, 0.8, "a fifth of the way through its 0.25 s close");
    for (int frame = 0; frame < 60 && !spit->completed; ++frame) {
        fx.frames(1);
        ever_shown = ever_shown || sprite.is_visible_on_stage();
    }
    EXPECT_TRUE(spit->completed);
    // Ending at 0.35 s leaves about 1 - 0.1 / 0.25 = 0.6, and one frame later about 0.53, so the
    // range allows for the frame in which the end is noticed. The value is kept to prove that 30
    // idle frames do not change it.
    const double left = sprite.param(TeleportRiftSprite::OPEN_RATIO);
    EXPECT_GT(left, 0.5) << "the play ends at 0.35 s, part way through the close";
    EXPECT_LT(left, 0.8);
    fx.frames(30);
    EXPECT_DOUBLE_EQ(sprite.param(TeleportRiftSprite::OPEN_RATIO), left) << "nothing moves it after the end";
    EXPECT_FALSE(ever_shown);
    EXPECT_FALSE(sprite.is_visible());
}

TEST(TeleportRiftSprite, KeepsWhatTheSceneSetsAndPlaysWithoutAProgram) {
    test::FeedbackFixture fx;
    test::ScopedTempDir empty_content;
    // An empty content folder stands in for an install without the rift program. The path setting
    // is global, so it is reset on the last line; the checks in between do not abort the test, so
    // that line is still reached when one fails.
    eng::Paths::set_content_dir(empty_content.path());
    auto own_texture = std::make_shared<eng::Texture>(64, 32);

    auto made = std::make_unique<TeleportRiftVfx>();
    // The texture is set before the node joins the stage. Setting up the sprite fills in only what
    // is still empty, so this texture survives, while the second rift below keeps its own material
    // and receives the placeholder texture.
    made->rift_sprite().texture = own_texture;
    auto* rift = fx.stage.get_root()->add(std::move(made));
    TeleportRiftSprite& sprite = rift->rift_sprite();
    EXPECT_EQ(sprite.texture, own_texture);
    EXPECT_EQ(sprite.material, nullptr) << "no program in this content folder";
    EXPECT_FALSE(sprite.is_visible());

    auto own_material = std::make_shared<eng::Material>(std::make_shared<eng::Shader>("own", "", ""));
    auto bare = std::make_unique<TeleportRiftVfx>();
    bare->rift_sprite().material = own_material;
    auto* plain = fx.stage.get_root()->add(std::move(bare));
    EXPECT_EQ(plain->rift_sprite().texture, TeleportRiftSprite::placeholder_texture());
    EXPECT_EQ(plain->rift_sprite().material, own_material);
    EXPECT_FALSE(plain->rift_sprite().is_visible());
    rift->play({});
    fx.frames(12);
    // After 12 frames a rift with a program would be open at 1.0. Without a material there is
    // nowhere to store parameters, so reading one gives 0.0 while the clock runs on.
    EXPECT_DOUBLE_EQ(sprite.param(TeleportRiftSprite::OPEN_RATIO), 0.0) << "no program, no parameters";
    EXPECT_GT(rift->elapsed(), 0.19) << "the rift still plays";
    eng::Paths::reset();
}

}  // namespace
