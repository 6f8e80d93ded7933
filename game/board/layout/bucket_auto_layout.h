#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/node.h"

namespace game {

class Bucket;

/// The board's bucket container and the row builder of its buckets: whenever it enters the tree
/// (in play as in the editor) it builds `bucket_count` buckets "Bucket0".. edge to edge from
/// `left_x` to `right_x`; every bucket has its left divider and the last one its right divider
/// too. The child order is the slot order the bucket field controller deals in.
class BucketAutoLayout : public eng::Node {
public:
    using BucketFactory = std::function<std::unique_ptr<Bucket>()>;

    explicit BucketAutoLayout(std::string name = "BucketsContainer");

    int64_t bucket_count = 10;
    double left_x = 10.0;
    double right_x = 710.0;
    double bucket_y = 1120.0;
    double bucket_gap = 0.0;
    double bucket_height = 60.0;
    std::vector<eng::Color> tint_colors{
        eng::Color(0.85f, 0.85f, 0.88f, 1.0f), eng::Color(0.97f, 0.78f, 0.16f, 1.0f),
        eng::Color(0.9f, 0.3f, 0.2f, 1.0f), eng::Color(0.32f, 0.45f, 0.88f, 1.0f),
        eng::Color(0.85f, 0.85f, 0.88f, 1.0f)};
    BucketFactory bucket_scene;

    double bucket_width() const;
    /// The centre of bucket i in this node's space.
    eng::Vector2 bucket_center(int64_t index) const;

    /// Only while in the tree: frees every child at once and builds the row anew.
    void rebuild_buckets();
    /// Only while in the tree: re-places the buckets (rebuilding when their number is wrong).
    void arrange_children();

protected:
    void on_enter_tree() override;

private:
    void _configure(Bucket& bucket, int64_t index);
};

}  // namespace game
