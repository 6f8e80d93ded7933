/*
 * Keeps the scoreboard's values in fields and copies them into child labels, while a child strip
 * carries one icon for each ball. Setters may run before on_ready: they store the value and skip
 * the missing children, and on_ready then builds the children, lays them out and fills them from
 * the fields. A changed id list or strip size remakes the icons, while a changed landed count only
 * retints them. The retint relies on the strip's children being in the same order as the balls.
 */
#include "game/board/hud/scoreboard.h"

#include <algorithm>

#include "engine/core/text_filler.h"
#include "engine/render/draw_list.h"
#include "engine/ui/label.h"
#include "game/board/widgets/item_visual.h"
#include "game/core/score_value.h"

namespace game {

namespace {

const eng::Color BALL_USED_MODULATE(0.45, 0.45, 0.5, 0.55);
const eng::Color BALL_READY_MODULATE(1.0, 1.0, 1.0, 1.0);
const eng::Color PANEL_COLOR(0.10, 0.12, 0.18, 0.82);
const eng::Color TEXT_COLOR(0.98, 0.96, 0.90, 1.0);
const eng::Color MUTED_TEXT_COLOR(0.72, 0.74, 0.80, 1.0);
constexpr double STRIP_HEIGHT = 40.0;
constexpr double STRIP_SIDE_MARGIN = 24.0;
constexpr double STRIP_BOTTOM_MARGIN = 6.0;

}  // namespace

Scoreboard::Scoreboard() : eng::Widget("Scoreboard") {}

void Scoreboard::on_ready() {
    auto make_label = [this](const char* name, int size, eng::Color color, eng::HorizontalAlignment align) {
        auto* label = make_child<eng::Label>(name);
        label->set_font_size(size);
        label->set_font_color(color);
        label->set_horizontal_alignment(align);
        label->set_pointer_filter(eng::PointerFilter::IGNORE);
        return label;
    };
    _score_label = make_label("ScoreLabel", SCORE_FONT_SIZE, TEXT_COLOR, eng::HorizontalAlignment::CENTER);
    _best_label = make_label("BestLabel", BEST_FONT_SIZE, MUTED_TEXT_COLOR, eng::HorizontalAlignment::LEFT);
    _stage_label = make_label("StageLabel", 24, TEXT_COLOR, eng::HorizontalAlignment::RIGHT);
    _strip = make_child<eng::Widget>("BallStrip");
    _strip->set_pointer_filter(eng::PointerFilter::IGNORE);
    on_resized();
    _refresh_labels();
}

void Scoreboard::on_resized() {
    const eng::Vector2 size = get_size();
    // A resize can come before the children exist, so on_ready calls this method again. The score
    // label stands for all three labels, which are made together.
    if (_score_label != nullptr) {
        _score_label->set_position({0.0, 8.0});
        _score_label->set_size({size.x, 56.0});
        _best_label->set_position({18.0, 12.0});
        _best_label->set_size({size.x * 0.3, 28.0});
        // Mirrors the best label about the centre: at width 1000 that one spans 18 to 318 and this
        // one 682 to 982.
        _stage_label->set_position({size.x * 0.7 - 18.0, 12.0});
        _stage_label->set_size({size.x * 0.3, 28.0});
    }
    if (_strip != nullptr) {
        _strip->set_position({STRIP_SIDE_MARGIN, size.y - STRIP_HEIGHT - STRIP_BOTTOM_MARGIN});
        _strip->set_size({size.x - 2.0 * STRIP_SIDE_MARGIN, STRIP_HEIGHT});
        // Compared with the size the icons were last laid out for, so a resize that leaves the
        // strip's size alone keeps them. Balls set before on_ready get their icons through this
        // call.
        if (_strip->get_size() != _strip_size) {
            _rebuild_strip();
        }
    }
    request_redraw();
}

void Scoreboard::set_score(double value) {
    _score = ScoreValue::finite(value);
    _refresh_labels();
}

void Scoreboard::set_best(double value) {
    _best = ScoreValue::finite(value);
    _refresh_labels();
}

void Scoreboard::set_stage(int64_t stage) {
    _stage = std::max<int64_t>(0, stage);
    _refresh_labels();
}

void Scoreboard::set_stage_round(int64_t round) {
    _stage_round = std::max<int64_t>(0, round);
    _refresh_labels();
}

std::string Scoreboard::score_text() const {
    return ScoreValue::format_scoreboard(_score);
}

std::string Scoreboard::best_text() const {
    return ScoreValue::format_scoreboard(_best);
}

std::string Scoreboard::stage_text() const {
    return std::to_string(_stage) + "-" + std::to_string(_stage_round);
}

void Scoreboard::_refresh_labels() {
    if (_score_label == nullptr) {
        return;
    }
    _score_label->set_text(score_text());
    _best_label->set_text(best_text());
    _stage_label->set_text(stage_text());
}

void Scoreboard::set_balls(const std::vector<ItemRef>& items, int64_t landed_count) {
    std::vector<std::string> ids;
    ids.reserve(items.size());
    for (const ItemRef& item : items) {
        ids.push_back(item != nullptr ? item->id() : std::string());
    }
    const int64_t landed = std::max<int64_t>(0, landed_count);
    // The last count starts at -1, which no clamped count equals, so the first call gets past this
    // test even with no balls and a count of 0.
    if (ids == _ball_ids && landed == _last_landed) {
        return;
    }
    _balls_landed = landed;
    _last_landed = landed;
    if (ids != _ball_ids) {
        _ball_ids = std::move(ids);
        _balls = items;
        ++_strip_rebuilds;
        _rebuild_strip();
    } else {
        ++_strip_retints;
        _retint_strip();
    }
    request_redraw();
}

void Scoreboard::_rebuild_strip() {
    if (_strip == nullptr) {
        return;
    }
    // free_later detaches at once, so the children are listed before any goes.
    std::vector<eng::Node*> old;
    for (const auto& child : _strip->get_children()) {
        old.push_back(child.get());
    }
    for (eng::Node* child : old) {
        child->free_later();
    }
    // Remembered before the early return below, so an empty strip is not rebuilt by a later resize
    // to the same size.
    _strip_size = _strip->get_size();
    const StripLayout layout = strip_layout(static_cast<int>(_balls.size()), _strip_size.x, _strip_size.y);
    if (layout.icon <= 0.0) {
        return;
    }
    for (size_t i = 0; i < _balls.size(); ++i) {
        auto* icon = _strip->make_child<ItemVisual>();
        icon->set_pointer_filter(eng::PointerFilter::IGNORE);
        icon->ball_padding = 1.0;
        icon->spin_velocity = eng::Vector2();  // a HUD strip keeps still
        icon->set_position(
            {layout.start_x + static_cast<double>(i) * layout.step, (_strip_size.y - layout.icon) * 0.5});
        icon->set_size({layout.icon, layout.icon});
        icon->set_item(_balls[i]);
    }
    _retint_strip();
}

void Scoreboard::_retint_strip() {
    if (_strip == nullptr) {
        return;
    }
    // With 5 balls and 2 landed, indexes 0 and 1 are dimmed; a count above the number of balls
    // dims them all.
    int64_t index = 0;
    for (const auto& child : _strip->get_children()) {
        child->set_tint(index < _balls_landed ? BALL_USED_MODULATE : BALL_READY_MODULATE);
        ++index;
    }
}

// Icons sit side by side while they fit, then overlap down to a third of an icon per step. At 600
// x 40 the icon is 34: 10 balls would get a step of 62.9, held to 34, and start at 130; 31 balls
// get 18.9 and fill the width from 0; 100 balls are held at 11.3, so the row is wider than the
// strip and start_x turns negative, spilling equally on both sides.
Scoreboard::StripLayout Scoreboard::strip_layout(int count, double width, double height) {
    StripLayout layout;
    if (count <= 0 || width <= 0.0 || height <= 0.0) {
        return layout;
    }
    layout.icon = std::min(BALL_ICON_SIZE, height);
    // A single icon has no gap to share out, and count - 1 would divide by zero.
    if (count == 1) {
        layout.step = layout.icon;
    } else {
        layout.step =
            std::clamp((width - layout.icon) / (count - 1), layout.icon * BALL_MIN_STEP_RATIO, layout.icon);
    }
    const double strip = (count - 1) * layout.step + layout.icon;
    layout.start_x = (width - strip) * 0.5;
    return layout;
}

// The well repeats the strip's rectangle from on_resized, so the two must change together.
void Scoreboard::draw(eng::DrawList& list) {
    const eng::Vector2 size = get_size();
    list.draw_rect(eng::Rect(0.0, 0.0, size.x, size.y), PANEL_COLOR);
    // A darker well behind the ball strip.
    list.draw_rect(eng::Rect(STRIP_SIDE_MARGIN, size.y - STRIP_HEIGHT - STRIP_BOTTOM_MARGIN,
                             size.x - 2.0 * STRIP_SIDE_MARGIN, STRIP_HEIGHT),
                   eng::Color(0.05, 0.06, 0.10, 0.5));
}

}  // namespace game
