/*
 * Runs load jobs through the loader and follows each key's status from request to hand-over, with
 * a plain value first and then registered scenes. Jobs may run beside the test, so values shared
 * with them are atomic and the test waits on a key before it reads the final status.
 */
#include "engine/scene/background_loader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/scene/node.h"
#include "engine/scene/scene_registry.h"

namespace {

using eng::LoadStatus;

TEST(BackgroundLoader, StatusMovesFromInProgressToLoadedAndTakeHandsOver) {
    eng::BackgroundLoader loader;
    std::atomic<bool> release{false};
    ASSERT_TRUE(loader.request("textures/atlas", [&]() -> std::shared_ptr<void> {
        // Spinning on the flag keeps the job unfinished, which makes the IN_PROGRESS checks below
        // independent of thread timing.
        while (!release.load()) {
            std::this_thread::yield();
        }
        return std::make_shared<int>(42);
    }));
    EXPECT_EQ(loader.status("textures/atlas"), LoadStatus::IN_PROGRESS);
    EXPECT_EQ(loader.take<int>("textures/atlas"), nullptr) << "nothing to take while loading";
    EXPECT_EQ(loader.status("textures/atlas"), LoadStatus::IN_PROGRESS);

    release = true;
    loader.wait("textures/atlas");
    EXPECT_EQ(loader.status("textures/atlas"), LoadStatus::LOADED);
    auto value = loader.take<int>("textures/atlas");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(*value, 42);
    // A successful take removes the entry, so the key reads like one never requested.
    EXPECT_EQ(loader.status("textures/atlas"), LoadStatus::NONE);
    EXPECT_EQ(loader.status("never/asked"), LoadStatus::NONE);
}

TEST(BackgroundLoader, SceneLoadRunsThePreloadAndReportsFailure) {
    eng::SceneRegistry registry;
    std::atomic<int> preloads{0};
    registry.register_scene(
        "scenes/game/board/board_scene", [] { return std::make_unique<eng::Node>("BoardScene"); },
        [&] {
            ++preloads;
            return true;
        });
    // This preload returns false, which alone must turn the request into FAILED; the factory
    // itself would succeed.
    registry.register_scene(
        "scenes/broken", [] { return std::make_unique<eng::Node>("Broken"); }, [] { return false; });

    eng::BackgroundLoader loader;
    ASSERT_TRUE(loader.request_scene("scenes/game/board/board_scene", registry));
    ASSERT_TRUE(loader.request_scene("scenes/broken", registry));
    loader.wait("scenes/game/board/board_scene");
    loader.wait("scenes/broken");
    EXPECT_EQ(loader.status("scenes/game/board/board_scene"), LoadStatus::LOADED);
    EXPECT_EQ(loader.status("scenes/broken"), LoadStatus::FAILED);
    EXPECT_EQ(preloads.load(), 1);
}

}  // namespace
