/*
 * Checks that a registry maps paths to builder functions and runs the builder on each instantiate
 * call, so two calls give two separate node trees. Bad registrations and builders that return null
 * are reported through the log, which the capture must be set up to record beforehand.
 */
#include "engine/scene/scene_registry.h"

#include <gtest/gtest.h>

#include "engine/scene/node.h"
#include "tests/support/log_capture.h"

namespace {

TEST(SceneRegistry, BuildsFreshInstancesAndRejectsBadRegistrations) {
    eng::SceneRegistry registry;
    ASSERT_TRUE(registry.register_scene("scenes/game/board/board_scene", [] {
        auto root = std::make_unique<eng::Node>("BoardScene");
        root->make_child<eng::Node>("Board");
        return root;
    }));
    auto a = registry.instantiate("scenes/game/board/board_scene");
    auto b = registry.instantiate("scenes/game/board/board_scene");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    EXPECT_NE(a->get_node_or_null("Board"), nullptr);

    test::ScopedLogCapture log;
    EXPECT_FALSE(registry.register_scene("scenes/game/board/board_scene", [] { return nullptr; }));
    EXPECT_FALSE(registry.register_scene("", [] { return nullptr; }));
    EXPECT_TRUE(registry.register_scene("scenes/empty", [] { return std::unique_ptr<eng::Node>(); }));
    // A builder that returns null is accepted at registration; the failure shows when it is
    // instantiated.
    EXPECT_EQ(registry.instantiate("scenes/empty"), nullptr);
    EXPECT_TRUE(log.contains("SceneRegistry: builder returned nothing for scenes/empty"));
    EXPECT_TRUE(log.contains("SceneRegistry: scene already registered at scenes/game/board/board_scene"));
    // The board and the empty scene count; the duplicate and the empty path left no entry.
    EXPECT_EQ(registry.paths().size(), 2u);
}

}  // namespace
