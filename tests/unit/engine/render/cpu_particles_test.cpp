/*
 * Checks the particle simulation on the CPU: how many particles live after given time steps, how
 * they move, and what they record into a draw list. A test edits the settings by reference, calls
 * update with a step in seconds and then reads the particles or draws them. The first update,
 * often with a step of zero, brings particles to life, so it has to come before any check on them.
 */
#include "engine/render/cpu_particles.h"

#include <gtest/gtest.h>

#include "engine/render/draw_list.h"
#include "engine/render/shader.h"

namespace {

using eng::CpuParticles;
using eng::Vector2;

TEST(CpuParticles, OneShotBurstEmitsItsCycleOnceAndFinishes) {
    CpuParticles particles(7);
    auto& s = particles.settings();
    s.amount = 24;
    s.lifetime = 0.5;
    s.one_shot = true;
    s.explosiveness = 1.0;
    s.shape = eng::EmissionShape::DISC;
    s.emission_radius = 10;
    s.speed_min = s.speed_max = 100;
    s.spread_degrees = 180;
    const auto emitter = eng::Transform::from_parts(Vector2(200, 300), 0, Vector2(1, 1));
    particles.update(0.0, emitter);
    ASSERT_EQ(particles.active_count(), 24);
    for (const auto& p : particles.particles()) {
        EXPECT_LE(p.position.distance_to(Vector2(200, 300)), 10.0 + 1e-9);
        EXPECT_NEAR(p.velocity.length(), 100.0, 1e-6);
    }
    particles.update(0.3, emitter);
    EXPECT_EQ(particles.active_count(), 24);
    EXPECT_FALSE(particles.is_finished());
    particles.update(0.3, emitter);
    EXPECT_EQ(particles.active_count(), 0);
    EXPECT_TRUE(particles.is_finished());
    particles.update(1.0, emitter);
    EXPECT_EQ(particles.active_count(), 0);  // no second cycle
    particles.restart();
    particles.update(0.0, emitter);
    EXPECT_EQ(particles.active_count(), 24);
}

TEST(CpuParticles, SteadyEmissionSpreadsBirthsAndNeverExceedsTheAmount) {
    CpuParticles particles;
    auto& s = particles.settings();
    s.amount = 10;
    s.lifetime = 1.0;
    particles.update(0.25);
    // Ten births per 1 s lifetime is one every 0.1 s: 0.25 s covers 2.5 intervals, and the
    // half-finished one counts for nothing yet.
    EXPECT_EQ(particles.active_count(), 2);
    for (int i = 0; i < 40; ++i) {
        particles.update(0.1);
        EXPECT_LE(particles.active_count(), 10);
    }
    // Forty steps span four lifetimes, so births and deaths balance by now; 9 allows for one
    // particle between its death and the next birth.
    EXPECT_GE(particles.active_count(), 9);
    // Stopping only ends births. One full lifetime more has to pass before the living particles
    // are gone.
    particles.set_emitting(false);
    particles.update(1.0);
    EXPECT_EQ(particles.active_count(), 0);
    EXPECT_FALSE(particles.is_finished());  // only one-shot systems finish
}

TEST(CpuParticles, GravityDampingAndTheEmitterRotationShapeTheFlight) {
    CpuParticles particles;
    auto& s = particles.settings();
    s.amount = 1;
    s.explosiveness = 1;
    s.lifetime = 10;
    s.spread_degrees = 0;
    s.speed_min = s.speed_max = 50;
    s.direction = Vector2(1, 0);
    // Turned a quarter clockwise, "right" points down the screen.
    particles.update(0.0, eng::Transform::from_parts(Vector2(), eng::PI / 2, Vector2(1, 1)));
    ASSERT_EQ(particles.active_count(), 1);
    EXPECT_NEAR(particles.particles()[0].velocity.x, 0, 1e-9);
    EXPECT_NEAR(particles.particles()[0].velocity.y, 50, 1e-9);

    CpuParticles falling;
    falling.settings() = s;
    // With no launch speed, the velocity measured below comes from gravity and damping alone.
    falling.settings().speed_min = falling.settings().speed_max = 0;
    falling.settings().gravity = Vector2(0, 100);
    falling.settings().damping_min = falling.settings().damping_max = 40;
    falling.update(0.0);
    falling.update(0.5);
    // Gravity adds 50 px/s, damping takes 20 of it.
    EXPECT_NEAR(falling.particles()[0].velocity.y, 30, 1e-9);
}

TEST(CpuParticles, DrawUsesRampSizeCurveAndTheSystemBlendInOneCommand) {
    CpuParticles particles;
    auto& s = particles.settings();
    s.amount = 5;
    s.explosiveness = 1;
    s.lifetime = 1;
    s.quad_size = Vector2(10, 10);
    s.scale_curve = eng::Curve{{0.0, 1.0}, {1.0, 0.0}};
    s.color_ramp = eng::Gradient{{0.0, eng::Color(1, 1, 1, 1)}, {1.0, eng::Color(1, 0, 0, 0)}};
    s.blend = eng::BlendMode::ADD;
    particles.update(0.0);
    // Half of the 1 s lifetime puts curve and ramp at 0.5: scale 0.5, colour (1, 0.5, 0.5, 0.5).
    particles.update(0.5);
    eng::DrawList list;
    particles.draw(list, nullptr);
    ASSERT_EQ(list.command_count(), 1u);
    EXPECT_EQ(list.commands()[0].blend, eng::BlendMode::ADD);
    EXPECT_EQ(list.blend_mode(), eng::BlendMode::NORMAL);  // restored for the node's next drawing
    ASSERT_EQ(list.vertices().size(), 20u);
    EXPECT_FLOAT_EQ(list.vertices()[0].a, 0.5f);
    EXPECT_FLOAT_EQ(list.vertices()[0].g, 0.5f);
    EXPECT_NEAR(list.vertices()[2].x - list.vertices()[0].x, 5.0, 1e-4);  // half size at half life
}

TEST(CpuParticles, DrawGoesThroughTheSettingsMaterialAndRestoresTheListMaterial) {
    CpuParticles particles;
    auto& s = particles.settings();
    s.amount = 3;
    s.explosiveness = 1;
    auto glow = std::make_shared<eng::Material>(std::make_shared<eng::Shader>("glow", "", "void main() {}"));
    s.material = glow;
    particles.update(0.1);
    eng::DrawList list;
    auto earlier =
        std::make_shared<eng::Material>(std::make_shared<eng::Shader>("other", "", "void main() {}"));
    // Set before the draw so that the check can tell restoring the caller's material from merely
    // clearing it.
    list.set_material(earlier);
    particles.draw(list, nullptr);
    ASSERT_EQ(list.command_count(), 1u);
    EXPECT_EQ(list.commands()[0].material, glow);
    EXPECT_EQ(list.material(), earlier);

    // Without a material the particles take whatever the node is drawing with.
    s.material = nullptr;
    eng::DrawList plain;
    particles.draw(plain, nullptr);
    ASSERT_EQ(plain.command_count(), 1u);
    EXPECT_EQ(plain.commands()[0].material, nullptr);
}

}  // namespace
