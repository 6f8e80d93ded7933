/*
 * Computes a row of equally wide buckets between two x limits and keeps the child nodes matching
 * it. Entering the tree rebuilds the row, while arrange_children() adjusts the existing buckets
 * and falls back to a rebuild when the count differs. Both paths go through _configure(), so new
 * and kept buckets get the same settings.
 */
#include "game/board/layout/bucket_auto_layout.h"

#include "game/board/actors/bucket.h"

namespace game {

BucketAutoLayout::BucketAutoLayout(std::string name) : eng::Node(std::move(name)) {
    set_update_enabled(false);
    set_physics_update_enabled(false);
}

double BucketAutoLayout::bucket_width() const {
    // A count below 1 is treated as 1 to avoid dividing by zero.
    const double count = static_cast<double>(std::max<int64_t>(bucket_count, 1));
    // The gaps lie between buckets, hence count - 1 of them: 700 wide with 10 buckets and no gap
    // gives 70, with a gap of 10 it gives 61.
    return (right_x - left_x - bucket_gap * (count - 1.0)) / count;
}

eng::Vector2 BucketAutoLayout::bucket_center(int64_t index) const {
    const double w = bucket_width();
    // With the defaults, bucket 0 is centred at x 45 and bucket 9 at 675.
    return {left_x + w / 2.0 + static_cast<double>(index) * (w + bucket_gap), bucket_y};
}

void BucketAutoLayout::on_enter_tree() {
    rebuild_buckets();
}

void BucketAutoLayout::rebuild_buckets() {
    if (!is_in_stage()) {
        return;
    }
    while (get_child_count() > 0) {
        remove_child(get_child(-1));
    }
    for (int64_t i = 0; i < bucket_count; ++i) {
        std::unique_ptr<Bucket> made = bucket_scene ? bucket_scene() : std::make_unique<Bucket>();
        made->set_name("Bucket" + std::to_string(i));
        // Configured before add(), so position and size are already set when the bucket enters the
        // tree.
        _configure(*made, i);
        add(std::move(made));
    }
}

void BucketAutoLayout::arrange_children() {
    if (!is_in_stage()) {
        return;
    }
    if (get_child_count() != bucket_count) {
        rebuild_buckets();
        return;
    }
    for (int64_t i = 0; i < bucket_count; ++i) {
        if (auto* bucket = dynamic_cast<Bucket*>(get_child(static_cast<int>(i)))) {
            _configure(*bucket, i);
        }
    }
}

void BucketAutoLayout::_configure(Bucket& bucket, int64_t index) {
    bucket.set_position(bucket_center(index));
    bucket.set_bucket_size({bucket_width(), bucket_height});
    // Colours repeat when there are more buckets than tints: with five tints, bucket 7 takes entry
    // 2.
    bucket.set_tint_color(tint_colors.empty() ? eng::Color(1.0f, 0.3f, 0.2f, 1.0f)
                                              : tint_colors[static_cast<size_t>(index) % tint_colors.size()]);
    bucket.set_dividers(true, index == bucket_count - 1);
    if (bucket.is_in_stage()) {
        bucket.sync_bodies();
        bucket.refresh_label();
    }
}

}  // namespace game
