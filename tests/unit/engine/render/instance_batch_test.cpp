/*
 * Checks how InstanceBatch packs instances into one float buffer for upload, and how it bounds
 * what callers pass in. Each instance holds 8 floats of transform, then 4 of colour and 4 of
 * custom data where the batch was made with them. Refused writes are recognised by an unchanged
 * version or an unchanged buffer.
 */
#include "engine/render/instance_batch.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using eng::InstanceBatch;

TEST(InstanceBatch, LayoutFollowsTheOneCallUploadFormat) {
    InstanceBatch plain(false, false), colored(true, false), full(true, true), custom_only(false, true);
    EXPECT_EQ(plain.stride(), 8);
    EXPECT_EQ(colored.stride(), 12);
    EXPECT_EQ(full.stride(), 16);
    EXPECT_EQ(custom_only.stride(), 12);

    full.set_instance_count(2);
    full.set_instance_transform(1, eng::Transform({2, 3}, {4, 5}, {6, 7}));
    full.set_instance_color(1, eng::Color(0.1f, 0.2f, 0.3f, 0.4f));
    full.set_instance_custom_data(1, 9, 8, 7, 6);
    // The transform is stored by rows: the x parts 2 and 4, a zero and origin x 6, then 3, 5, 0
    // and 7. Instance 1 starts one stride in, at float 16.
    const std::vector<float> expected = {2, 4, 0, 6, 3, 5, 0, 7, 0.1f, 0.2f, 0.3f, 0.4f, 9, 8, 7, 6};
    const std::vector<float> second(full.buffer().begin() + 16, full.buffer().end());
    EXPECT_EQ(second, expected);
    // New instances are identity and opaque white, so an unwritten instance is visible as a plain quad.
    EXPECT_EQ(full.get_instance_transform(0), eng::Transform());
    EXPECT_EQ(full.get_instance_color(0), eng::Color());
    EXPECT_EQ(full.get_instance_transform(1), eng::Transform({2, 3}, {4, 5}, {6, 7}));
}

TEST(InstanceBatch, WholeBufferUploadIsRefusedUnlessTheSizeMatches) {
    InstanceBatch batch(true, false);
    batch.set_instance_count(4);
    const uint64_t before = batch.version();
    std::vector<float> data(4 * 12, 0.5f);
    // Four instances of 12 floats need 48, so 47 is refused.
    EXPECT_FALSE(batch.set_buffer(data.data(), data.size() - 1));
    EXPECT_FALSE(batch.set_buffer(nullptr, data.size()));
    EXPECT_EQ(batch.version(), before);
    EXPECT_TRUE(batch.set_buffer(data.data(), data.size()));
    EXPECT_GT(batch.version(), before);
    EXPECT_FLOAT_EQ(batch.get_instance_color(3).a, 0.5f);
}

TEST(InstanceBatch, VisibleCountAndOutOfRangeWritesAreBounded) {
    InstanceBatch batch(false, false);
    batch.set_instance_count(3);
    EXPECT_EQ(batch.visible_count(), 3);
    batch.set_visible_count(10);
    EXPECT_EQ(batch.visible_count(), 3);
    batch.set_visible_count(-1);
    EXPECT_EQ(batch.visible_count(), 0);
    const std::vector<float> before = batch.buffer();
    // Index 3 is one past the last of the three instances.
    batch.set_instance_transform(3, eng::Transform({0, 0}, {0, 0}, {1, 1}));
    batch.set_instance_transform(-1, eng::Transform({0, 0}, {0, 0}, {1, 1}));
    batch.set_instance_color(0, eng::Color(0, 0, 0, 0));  // the batch has no colours
    EXPECT_EQ(batch.buffer(), before);
    // Setting the instance count also resets the visible count, which goes from 0 to 1 here.
    batch.set_instance_count(1);
    EXPECT_EQ(batch.buffer().size(), 8u);
    EXPECT_EQ(batch.visible_count(), 1);
}

}  // namespace
