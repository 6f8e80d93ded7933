#pragma once

#include <string>
#include <vector>

#include "engine/ui/widget.h"
#include "game/items/item.h"

namespace eng {
class Label;
}

namespace game {

/// The bar at the top of the play screen: the round's score, the best score, the stage as
/// level-round, and a strip of the equipped balls in which those already launched are dimmed.
/// A node of the play screen ("UI/Scoreboard"); the HUD update sets its values. The strip is the
/// child "BallStrip" holding one `ItemVisual` per ball, rebuilt when the balls or its size change.
class Scoreboard : public eng::Widget {
public:
    static constexpr double BALL_ICON_SIZE = 34.0;
    /// The sizes of the round's score and of the best score.
    static constexpr int SCORE_FONT_SIZE = 44;
    static constexpr int BEST_FONT_SIZE = 20;
    static constexpr double BALL_MIN_STEP_RATIO = 1.0 / 3.0;

    /// The strip's geometry for `count` icons in a container `width` x `height`.
    struct StripLayout {
        double icon = 0.0;
        double step = 0.0;
        double start_x = 0.0;
    };

    Scoreboard();

    void set_score(double value);
    double get_score() const { return _score; }
    void set_best(double value);
    double get_best() const { return _best; }
    /// Both held at 0 or more.
    void set_stage(int64_t stage);
    void set_stage_round(int64_t round);
    /// The strip's balls and how many, from the left, to dim (negative counts as 0). Same ids
    /// and count: nothing; only the count changed: retint; ids changed: rebuild.
    void set_balls(const std::vector<ItemRef>& items, int64_t landed_count);

    std::string score_text() const;
    std::string best_text() const;
    std::string stage_text() const;
    int64_t get_balls_landed() const { return _balls_landed; }
    int64_t strip_rebuild_count() const { return _strip_rebuilds; }
    int64_t strip_retint_count() const { return _strip_retints; }
    static StripLayout strip_layout(int count, double width, double height);
    /// The strip's container (null before the scoreboard is ready).
    eng::Widget* ball_strip() const { return _strip; }

    void draw(eng::DrawList& list) override;

protected:
    void on_ready() override;
    void on_resized() override;

private:
    void _refresh_labels();
    void _rebuild_strip();
    void _retint_strip();

    double _score = 0.0;
    double _best = 0.0;
    int64_t _stage = 1;
    int64_t _stage_round = 1;
    std::vector<ItemRef> _balls;
    std::vector<std::string> _ball_ids;
    int64_t _balls_landed = 0;
    int64_t _last_landed = -1;
    int64_t _strip_rebuilds = 0;
    int64_t _strip_retints = 0;
    eng::Label* _score_label = nullptr;
    eng::Label* _best_label = nullptr;
    eng::Label* _stage_label = nullptr;
    eng::Widget* _strip = nullptr;
    eng::Vector2 _strip_size;
};

}  // namespace game
