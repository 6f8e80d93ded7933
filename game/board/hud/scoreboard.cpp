#include "game/board/hud/scoreboard.h"

#include <algorithm>

#include "engine/core/text_filler.h"
#include "engine/render/draw_list.h"
#include "engine/ui/label.h"
#include "game/actions/score/score_value.h"

namespace game {

namespace {

const eng::Color BALL_USED_MODULATE(0.45, 0.45, 0.5, 0.55);
const eng::Color BALL_READY_MODULATE(1.0, 1.0, 1.0, 1.0);
const eng::Color PANEL_COLOR(0.10, 0.12, 0.18, 0.82);
const eng::Color TEXT_COLOR(0.98, 0.96, 0.90, 1.0);
const eng::Color MUTED_TEXT_COLOR(0.72, 0.74, 0.80, 1.0);
const eng::Color BALL_COLOR(0.93, 0.78, 0.36, 1.0);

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
    _score_label = make_label("ScoreLabel", 44, TEXT_COLOR, eng::HorizontalAlignment::CENTER);
    _best_label = make_label("BestLabel", 20, MUTED_TEXT_COLOR, eng::HorizontalAlignment::LEFT);
    _stage_label = make_label("StageLabel", 24, TEXT_COLOR, eng::HorizontalAlignment::RIGHT);
    on_resized();
    _refresh_labels();
}

void Scoreboard::on_resized() {
    const eng::Vector2 size = get_size();
    if (_score_label != nullptr) {
        _score_label->set_position({0.0, 8.0});
        _score_label->set_size({size.x, 56.0});
        _best_label->set_position({18.0, 12.0});
        _best_label->set_size({size.x * 0.3, 28.0});
        _stage_label->set_position({size.x * 0.7 - 18.0, 12.0});
        _stage_label->set_size({size.x * 0.3, 28.0});
    }
    queue_redraw();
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
    if (ids == _ball_ids && landed == _last_landed) {
        return;
    }
    _balls_landed = landed;
    if (ids != _ball_ids) {
        _ball_ids = std::move(ids);
        _balls = items;
        ++_strip_rebuilds;
    } else {
        ++_strip_retints;
    }
    _last_landed = landed;
    queue_redraw();
}

Scoreboard::StripLayout Scoreboard::strip_layout(int count, double width, double height) {
    StripLayout layout;
    if (count <= 0 || width <= 0.0 || height <= 0.0) {
        return layout;
    }
    layout.icon = std::min(BALL_ICON_SIZE, height);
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

void Scoreboard::draw(eng::DrawList& list) {
    const eng::Vector2 size = get_size();
    list.draw_rect(eng::Rect2(0.0, 0.0, size.x, size.y), PANEL_COLOR);
    // The ball strip runs along the bottom of the bar.
    const double strip_height = 40.0;
    const double strip_top = size.y - strip_height - 6.0;
    const double strip_width = size.x - 48.0;
    const StripLayout layout = strip_layout(static_cast<int>(_balls.size()), strip_width, strip_height);
    for (size_t i = 0; i < _balls.size(); ++i) {
        const eng::Color tint =
            static_cast<int64_t>(i) < _balls_landed ? BALL_USED_MODULATE : BALL_READY_MODULATE;
        const eng::Vector2 center(
            24.0 + layout.start_x + static_cast<double>(i) * layout.step + layout.icon * 0.5,
            strip_top + strip_height * 0.5);
        list.draw_circle(center, layout.icon * 0.5, BALL_COLOR * tint);
        list.draw_circle(center - eng::Vector2(layout.icon * 0.14, layout.icon * 0.14), layout.icon * 0.16,
                         eng::Color(1.0, 1.0, 1.0, 0.55) * tint);
    }
}

}  // namespace game
