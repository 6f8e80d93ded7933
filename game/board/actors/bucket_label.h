#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/node.h"

namespace eng {
class TextMetrics;
}

namespace game {

/// The multiplier and cash text on a bucket card ("x2" over "$+1"): each line centred across the
/// label box and the block of lines centred in it, drawn with an outline. Fonts come from the
/// default theme's text metrics, as for every other text of the game, unless a test sets its own.
/// Owned by the bucket's visual container, which the bucket fills in on every label refresh.
class BucketLabel : public eng::Node {
public:
    /// Lines of a two-line card sit closer than the font's own line height, so that "x2" over
    /// "$+1" stays on a card 60 to 70 units tall.
    static constexpr double LINE_SPACING = 1.08;
    /// Height of a capital or a digit over the font size (the game's sans face).
    static constexpr double CAP_HEIGHT = 0.72;

    explicit BucketLabel(std::string name = "Label") : eng::Node(std::move(name)) {
        set_update_enabled(false);
    }

    /// The least size a label shrinks to; still readable on a 70-wide card.
    static constexpr int MIN_FONT_SIZE = 14;

    std::string text;
    /// The box the text is centred in, in the label's own space.
    eng::Rect box;
    /// The width the widest line may take, outline included (the card's face between the
    /// dividers); a wider text ("x100" on a narrow card) shrinks, not below MIN_FONT_SIZE. 0: no
    /// limit.
    double max_width = 0.0;
    int font_size = 28;
    int outline_size = 2;
    bool bold = true;
    eng::Color font_color{0.05f, 0.05f, 0.07f, 1.0f};
    eng::Color outline_color{0.05f, 0.05f, 0.07f, 1.0f};
    /// Not owned; null uses the default theme's metrics.
    eng::TextMetrics* metrics = nullptr;

    struct Line {
        std::string text;
        /// The left end of the line's baseline.
        eng::Vector2 baseline_origin;
        double width = 0.0;
    };
    /// Where each line of `text` goes with the metrics in use, at the fitted size; empty lines
    /// are kept in place.
    std::vector<Line> layout() const;
    /// The size the text is drawn at: `font_size`, or smaller when it is wider than `max_width`.
    int fitted_font_size() const;

    void draw(eng::DrawList& list) override;

private:
    eng::TextMetrics& _metrics() const;
    double _line_width(const std::string& line, int size) const;
};

}  // namespace game
