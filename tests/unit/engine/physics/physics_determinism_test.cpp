/*
 * Checks that the physics simulation gives the same bits each time it runs the same drops, both
 * within one process and across separate ones. A run is reduced to one hash of its landings and
 * final ball states. The test starts its own executable again with an environment variable set,
 * and that child prints its hash behind a tag for the parent to pick out. A second test confirms
 * that balls on this board do hit pegs and reach buckets.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/physics/physics_world.h"
#include "tests/support/physics_board_fixture.h"

namespace {

constexpr const char* CHILD_ENV = "BRIMWOLD_PHYSICS_HASH_CHILD";
constexpr const char* HASH_TAG = "board_hash=";

// Works on raw bytes, so a change in the last bit of a double alters the result, and so does the
// order of calls.
void mix(uint64_t& hash, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash = (hash ^ bytes[i]) * 1099511628211ull;  // FNV-1a
    }
}

// Ten seconds of a busy board: twelve balls dropped a third of a second apart, each landing
// recorded in order, then the exact bits of every ball's state.
uint64_t board_hash() {
    eng::PhysicsWorld world;
    test::PhysicsBoardFixture board(world);
    uint64_t hash = 14695981039346656037ull;
    std::vector<eng::BodyId> balls;
    for (size_t b = 0; b < board.buckets.size(); ++b) {
        // The bucket number is captured by value because b changes with the loop, while the hash
        // is shared by reference so that landings mix in as they happen.
        world.set_callbacks(board.buckets[b], {.on_body_entered = [&hash, b](eng::BodyId ball) {
                                mix(hash, &b, sizeof b);
                                mix(hash, &ball.index, sizeof ball.index);
                            }});
    }
    for (int step = 0; step < 1200; ++step) {
        // Drops fall on steps 0, 40, 80 and so on up to 440, and the x positions run from 150 to
        // 150 + 37.3 * 11 = 560.3.
        if (step % 40 == 0 && balls.size() < 12) {
            balls.push_back(board.drop_ball(150.0 + 37.3 * double(balls.size())));
        }
        world.step();
    }
    for (eng::BodyId ball : balls) {
        const eng::Vector2 p = world.position(ball);
        const eng::Vector2 v = world.linear_velocity(ball);
        // An array of doubles has no padding, so no undefined bytes get into the hash.
        const double state[] = {p.x, p.y, v.x, v.y, world.rotation(ball), world.angular_velocity(ball)};
        mix(hash, state, sizeof state);
    }
    return hash;
}

std::string hash_text(uint64_t hash) {
    char text[32];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::string child_hash() {
    char exe[4096] = {};
    // readlink adds no terminator. Reading one byte less than the zeroed buffer holds leaves one
    // in place.
    const ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (length <= 0) {
        return "no executable path";
    }
    // The child must neither write this run's report file nor skip the test as another shard.
    const std::string command =
        std::string("env -u GTEST_OUTPUT -u GTEST_SHARD_INDEX -u GTEST_TOTAL_SHARDS ") + CHILD_ENV + "=1 '" +
        exe + "' --gtest_filter=PhysicsDeterminism.SameDropsGiveBitIdenticalStateInSeparateProcesses 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return "could not start the child";
    }
    std::string output;
    char buffer[512];
    // The output is read to its end before pclose, so the child cannot block on a full pipe or be
    // cut off.
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        output += buffer;
    }
    pclose(pipe);
    const size_t at = output.find(HASH_TAG);
    // The hash is printed with %016llx, so it is exactly 16 characters. On failure the child's
    // whole output is returned, which then shows up in the failed comparison.
    return at == std::string::npos ? "no hash in: " + output : output.substr(at + std::strlen(HASH_TAG), 16);
}

TEST(PhysicsDeterminism, SameDropsGiveBitIdenticalStateInSeparateProcesses) {
    // This branch keeps a child from starting children of its own.
    if (std::getenv(CHILD_ENV) != nullptr) {
        std::printf("%s%s\n", HASH_TAG, hash_text(board_hash()).c_str());
        return;
    }
    const std::string here = hash_text(board_hash());
    EXPECT_EQ(hash_text(board_hash()), here);
    const std::string first = child_hash();
    const std::string second = child_hash();
    EXPECT_EQ(first, here);
    EXPECT_EQ(second, here);
}

TEST(PhysicsDeterminism, BoardBallsLandInBuckets) {
    // Guards the hash above against a board on which nothing happens.
    eng::PhysicsWorld world;
    test::PhysicsBoardFixture board(world);
    int landings = 0;
    int peg_hits = 0;
    for (eng::BodyId bucket : board.buckets) {
        world.set_callbacks(bucket, {.on_body_entered = [&](eng::BodyId) { ++landings; }});
    }
    for (eng::BodyId area : board.peg_areas) {
        world.set_callbacks(area, {.on_body_entered = [&](eng::BodyId) { ++peg_hits; }});
    }
    // All five are dropped before the first step, at x from 170 to 531.48.
    for (int i = 0; i < 5; ++i) {
        board.drop_ball(170.0 + 90.0 * i + 0.37 * i);
    }
    for (int step = 0; step < 1200; ++step) {
        world.step();
    }
    EXPECT_EQ(landings, 5);
    EXPECT_GE(peg_hits, 5);
}

}  // namespace
