#pragma once

#include "engine/core/math.h"
#include "engine/ui/widget.h"

namespace game {

/// A row of zero to four overlapping stars for an item's rarity, on the shop's offer cards. Drawn
/// in code; pointer input passes through. Owned by its card.
class RarityStars : public eng::Widget {
public:
    static constexpr int MAX_STARS = 4;

    RarityStars();

    /// MYTHIC 4 stars, EPIC 3, RARE 2, anything else 1 (the `Item::Rarity` value as an int).
    void set_rarity(int rarity);
    /// Clamped to 0..4; 0 hides the widget and gives it zero size.
    void set_star_count(int value);
    int get_star_count() const { return _star_count; }
    void set_star_size(eng::Vector2 size);
    eng::Vector2 get_star_size() const { return _star_size; }
    void set_overlap_offset(double offset);
    double get_overlap_offset() const { return _overlap_offset; }

    /// Where star `i` sits inside the widget (visible only for i < count).
    eng::Rect star_rect(int i) const;
    eng::Vector2 get_content_min_size() const override;

    void draw(eng::DrawList& list) override;

private:
    void _relayout();

    eng::Vector2 _star_size{28.0, 28.0};
    double _overlap_offset = 14.0;
    int _star_count = 4;
};

}  // namespace game
