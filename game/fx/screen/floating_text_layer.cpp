/*
 * Shows short texts that pop, rise and fade, and hands very large scores to separate
 * `MegaScoreText` nodes. Ordinary texts are shared records in `_records`: the `show_` methods add
 * them or merge into a close one, `update()` ages them and `draw()` works out place, scale and
 * alpha from their age. Mega texts are limited in number; further requests wait in
 * `_waiting_mega`, and finished nodes return to `_mega_pool`. From `on_ready()` a task fills that
 * pool over several frames and draws glyphs ahead of need. Nodes are held by id and looked up
 * before use, since they may have been freed meanwhile.
 */
#include "game/fx/screen/floating_text_layer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "engine/core/project_settings.h"
#include "engine/core/rng.h"
#include "engine/core/text_filler.h"
#include "engine/core/translation.h"
#include "engine/render/draw_list.h"
#include "engine/render/utf8.h"
#include "engine/scene/stage.h"
#include "engine/time/easing.h"
#include "engine/time/wait.h"
#include "engine/ui/text_metrics.h"
#include "engine/ui/theme.h"
#include "engine/ui/widget.h"
#include "game/core/score_value.h"
#include "game/fx/screen/mega_score_text.h"
#include "game/fx/screen/score_burst_shader_vfx.h"
#include "game/fx/screen/score_expression_float.h"
#include "game/itemtext/feedback_text.h"

namespace game {

namespace {

// Added to the requested position of every text. The merge searches compare against the same
// shifted point, so a repeat at the same spot measures a distance from the record's start that is
// free of this offset.
constexpr eng::Vector2 SPAWN_OFFSET{0.0, 6.0};
// Indexed by the number of mega texts already near the spot. The first entry is zero, so a lone
// text sits exactly on its anchor.
constexpr eng::Vector2 MEGA_SPREAD[9] = {{0, 0},   {-18, -4}, {18, -4}, {-12, 10}, {12, 10},
                                         {0, -16}, {-24, 6},  {24, 6},  {0, 16}};

// Runs from 0 at t = 0 to 1 at t = 1, but passes 1 on the way and peaks near 1.1 at about t =
// 0.58. That overshoot gives the texts their pop.
double back_out(double t) {
    constexpr double OVERSHOOT = 1.70158;
    constexpr double OVERSHOOT_1 = OVERSHOOT + 1.0;
    const double u = t - 1.0;
    return 1.0 + OVERSHOOT_1 * u * u * u + OVERSHOOT * u * u;
}

double step(double from, double to, double progress) {
    return from + (to - from) * progress;
}

// Every character the board's status texts show in the current language, each once. Some are
// filled with an item's name ("+Solar Flare Ball"): every printable Latin character is made too.
std::string status_characters() {
    // `seen` holds decoded characters for the lookup and `characters` the same ones as UTF-8, so
    // both must grow together.
    std::u32string seen;
    std::string characters;
    for (char32_t code = U'!'; code <= U'~'; ++code) {
        seen.push_back(code);
        eng::Utf8::append(characters, code);
    }
    for (const char* key : FeedbackText::keys()) {
        const std::string text = eng::Translation::instance().tr(key);
        size_t offset = 0;
        // The loop relies on `next()` moving `offset` past the character it returns.
        while (offset < text.size()) {
            const char32_t code = eng::Utf8::next(text, offset);
            if (seen.find(code) == std::u32string::npos) {
                seen.push_back(code);
                eng::Utf8::append(characters, code);
            }
        }
    }
    return characters;
}

// Draws the status texts' characters once at the floating texts' size and outline, out of sight
// in the mega warm-up's holder, so that no status word of a round makes glyphs mid-round. Only
// a frame that is drawn makes them: a headless run makes none.
class StatusGlyphWarmup : public eng::Node {
public:
    // The characters are gathered once, in the language set at this moment; a later change of
    // language does not reach this node.
    StatusGlyphWarmup() : eng::Node("StatusGlyphWarmup"), _characters(status_characters()) {}

    void draw(eng::DrawList& list) override {
        // Size, weight and outline have to match those used in `FloatingTextLayer::draw()`. If
        // they drift apart, the glyphs made here are not the ones the texts need.
        eng::Font* font = eng::Theme::get_default().text_metrics().font(FloatingTextLayer::FONT_SIZE, false);
        if (font != nullptr && !_characters.empty()) {
            list.draw_string(font, eng::Vector2(), _characters, eng::Color(1, 1, 1, 1),
                             FloatingTextLayer::OUTLINE_SIZE, eng::Color(0, 0, 0, 1));
        }
    }

private:
    std::string _characters;
};

// Draws one text at one size and outline, out of sight in the mega warm-up's holder, so that
// its glyphs are made during the warm-up's frames rather than mid-round.
class TextGlyphWarmup : public eng::Node {
public:
    TextGlyphWarmup(int font_size, bool bold, int outline, std::string characters)
        : eng::Node("TextGlyphWarmup"),
          _font_size(font_size),
          _bold(bold),
          _outline(outline),
          _characters(std::move(characters)) {}

    void draw(eng::DrawList& list) override {
        eng::Font* font = eng::Theme::get_default().text_metrics().font(_font_size, _bold);
        if (font != nullptr) {
            list.draw_string(font, eng::Vector2(), _characters, eng::Color(1, 1, 1, 1), _outline,
                             eng::Color(0, 0, 0, 1));
        }
    }

private:
    int _font_size;
    bool _bold;
    int _outline;
    std::string _characters;
};

// Gives the colour part of the status merge key, so that equal words in different colours stay
// separate texts.
std::string color_key(eng::Color color) {
    char hex[10] = {};
    color.to_html(hex, true);
    return std::string(hex);
}

}  // namespace

FloatingTextLayer::FloatingTextLayer() : eng::Node("FloatingTextLayer") {
    _burst_vfx = make_child<ScoreBurstShaderVfx>();
}

void FloatingTextLayer::on_ready() {
    // Nothing moves yet; `_push_record()` turns updating on with the first text.
    set_update_enabled(false);
    if (_burst_vfx != nullptr) {
        _burst_vfx->set_visible(uses_shader_score_bursts());
    }
    start_task(prebuild_effect_pools());
}

// Returns the width in x, but in y the distance from the text's middle down to its baseline, not a
// height. With an ascent of 30 and a line height of 40 the descent is 10 and y is (30 - 10) / 2 =
// 10. `draw()` uses y directly as the baseline offset, and the width is a plain sum of advances.
eng::Vector2 FloatingTextLayer::measure_text(const std::string& text, int font_size) {
    eng::TextMetrics& metrics = eng::Theme::get_default().text_metrics();
    double width = 0.0;
    // Byte-wise UTF-8 decoding is enough here: our texts are digits, signs and short words.
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        char32_t code = lead;
        size_t length = 1;
        // Tested from the longest form down, because a four-byte lead also passes the lower
        // limits. The mask strips the length bits: for E2 82 AC the lead leaves 2, then the loop
        // gives 2 * 64 + 2 = 130 and 130 * 64 + 44 = 8364, the euro sign.
        if (lead >= 0xF0) {
            length = 4;
            code = lead & 0x07;
        } else if (lead >= 0xE0) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xC0) {
            length = 2;
            code = lead & 0x1F;
        }
        // The second condition stops at the end of a text that is cut off inside a character. `i`
        // then jumps past the end and the outer loop stops.
        for (size_t k = 1; k < length && i + k < text.size(); ++k) {
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        width += metrics.advance(font_size, false, code);
        i += length;
    }
    const double ascent = metrics.ascent(font_size, false);
    const double descent = std::max(0.0, static_cast<double>(metrics.line_height(font_size, false)) - ascent);
    return {width, (ascent - descent) * 0.5};
}

double FloatingTextLayer::style_scale(FloatingTextAnimationStyle style, double t) {
    using eng::EaseCurve;
    using eng::EaseDirection;
    using eng::Easing;
    switch (style) {
        case FloatingTextAnimationStyle::PULSE_RISE:
            if (t < 0.10)
                return step(0.65, 1.3, back_out(t / 0.10));
            if (t < 0.22)
                return step(1.3, 0.92,
                            Easing::apply(EaseCurve::QUAD, EaseDirection::IN_OUT, (t - 0.10) / 0.12));
            if (t < 0.34)
                return step(0.92, 1.08,
                            Easing::apply(EaseCurve::QUAD, EaseDirection::IN_OUT, (t - 0.22) / 0.12));
            if (t < 0.50)
                return step(1.08, 1.0, Easing::apply(EaseCurve::QUAD, EaseDirection::OUT, (t - 0.34) / 0.16));
            return 1.0;
        case FloatingTextAnimationStyle::IMPACT:
            if (t < 0.08)
                return step(0.65, 1.45, back_out(t / 0.08));
            if (t < 0.26)
                return step(1.45, 1.0,
                            Easing::apply(EaseCurve::BOUNCE, EaseDirection::OUT, (t - 0.08) / 0.18));
            return 1.0;
        // Both styles share one scale curve; the sideways sway of WAVE_RISE is added in `draw()`.
        case FloatingTextAnimationStyle::POP_RISE:
        case FloatingTextAnimationStyle::WAVE_RISE:
            if (t < 0.12)
                return step(0.65, 1.18, back_out(t / 0.12));
            if (t < 0.30)
                return step(1.18, 1.0, Easing::apply(EaseCurve::QUAD, EaseDirection::OUT, (t - 0.12) / 0.18));
            return 1.0;
    }
    return 1.0;
}

std::string FloatingTextLayer::score_text(double amount, bool is_crit) {
    const double value = ScoreValue::finite(amount);
    // The sign is written here and the number formatted from its absolute value, so a minus cannot
    // appear twice. Zero gets a plus.
    std::string text = value >= 0.0 ? "+" : "-";
    text += ScoreValue::format_score_popup(std::abs(value));
    if (is_crit) {
        text += "!";
    }
    return text;
}

std::string FloatingTextLayer::money_text(double amount) {
    const double value = ScoreValue::finite(amount);
    // Printed from the double itself: a cast to a 64-bit integer would wrap for big amounts.
    const std::string digits = fmt::format("{:.0f}", std::trunc(std::abs(value)));
    // The fraction was cut off before printing, as the format alone would round: 12.9 shows as
    // "+$12" and not "+$13".
    return eng::fill_text("%s$%s", {eng::Variant(value >= 0.0 ? "+" : "-"), eng::Variant(digits)});
}

// The backlog counts playing and waiting texts together. Each one above `MEGA_SPEEDUP_LOAD` adds
// 0.18, so three above it give 1.54, unless `MEGA_MAX_RATE` is lower. At or below the load the
// rate stays at 1.0.
double FloatingTextLayer::mega_rate_for_backlog(int backlog) {
    return std::min(1.0 + 0.18 * std::max(backlog - MEGA_SPEEDUP_LOAD, 0), MEGA_MAX_RATE);
}

bool FloatingTextLayer::uses_shader_score_bursts() const {
    // Any value other than "shader", including an unset one, leaves the shader bursts off.
    return eng::ProjectSettings::get_string(VFX_BACKEND_SETTING, "legacy") == "shader";
}

// Moves a position so that the text fits on the screen at its largest. It converts to screen
// coordinates, clamps there and converts back, so the result is again in the layer's own space and
// can be stored in a record.
eng::Vector2 FloatingTextLayer::_clamp_to_screen(eng::Vector2 position, eng::Vector2 base_size,
                                                 double size_scale) const {
    // The factor 1.5 leaves room for the pop, whose strongest style heads for 1.45. A text 200
    // wide at a size scale of 1 therefore keeps its centre 150 plus the margin away from each
    // side.
    const double m = size_scale * 1.5;
    const double half_width = base_size.x * 0.5 * m;
    const double top = base_size.y * m;
    eng::Vector2 screen_size(720.0, 1280.0);
    if (get_stage() != nullptr) {
        const eng::Vector2 visible = get_stage()->get_visible_size();
        if (visible.x > 0.0 && visible.y > 0.0) {
            screen_size = visible;
        }
    }
    const eng::Transform to_screen = get_global_transform();
    eng::Vector2 screen = to_screen.xform(position);
    // A text wider than the screen is centred rather than flipped by an inverted range.
    const double min_x = SCREEN_MARGIN + half_width;
    const double max_x = std::max(min_x, screen_size.x - SCREEN_MARGIN - half_width);
    const double min_y = SCREEN_MARGIN + top;
    const double max_y = std::max(min_y, screen_size.y - SCREEN_MARGIN - top);
    screen.x = min_x > screen_size.x - SCREEN_MARGIN - half_width ? screen_size.x * 0.5
                                                                  : std::clamp(screen.x, min_x, max_x);
    screen.y = min_y > screen_size.y - SCREEN_MARGIN - top ? screen_size.y * 0.5
                                                           : std::clamp(screen.y, min_y, max_y);
    return to_screen.affine_inverse().xform(screen);
}

void FloatingTextLayer::_push_record(const FloatingTextRecordRef& record) {
    _records.push_back(record);
    // `update()` switches itself off when the list runs empty, so each new record has to switch it
    // on again.
    set_update_enabled(true);
    request_redraw();
}

// Adds a new record without looking for one to merge with; the merging callers search first and
// fill in the merge fields afterwards. The returned record is shared with the list, so changes the
// caller makes to it show on the next draw.
FloatingTextRecordRef FloatingTextLayer::show_text(const std::string& display_text, eng::Vector2 position,
                                                   eng::Color text_color, FloatingTextAnimationStyle style,
                                                   double size_scale, double display_duration) {
    const size_t limit = static_cast<size_t>(std::max(1, max_active_texts));
    // Makes room before adding by dropping the oldest texts from the front. A limit of zero or
    // less counts as one. A dropped record stays valid for whoever still holds it but is no longer
    // drawn.
    while (_records.size() >= limit) {
        _records.erase(_records.begin());
    }
    auto record = std::make_shared<FloatingTextRecord>();
    record->text = display_text;
    record->base_size = measure_text(display_text);
    record->color = text_color;
    record->style = style;
    record->size_scale = size_scale;
    // Zero or a negative duration means the default, which also keeps the division by duration in
    // `draw()` sound.
    record->duration = display_duration > 0.0 ? display_duration : DEFAULT_DURATION;
    record->position = _clamp_to_screen(position + SPAWN_OFFSET, record->base_size, size_scale);
    const double drift = eng::Rng::global().randf_range(-DRIFT, DRIFT);
    // The end point is clamped separately, so a text that starts near the top edge stops at the
    // margin rather than rising out of view.
    record->target_position =
        _clamp_to_screen(record->position + eng::Vector2(drift, -RISE), record->base_size, size_scale);
    _push_record(record);
    return record;
}

FloatingTextRecordRef FloatingTextLayer::show_money(double amount, eng::Vector2 position) {
    return show_text(money_text(amount), position,
                     amount >= 0.0 ? positive_money_color : negative_money_color,
                     FloatingTextAnimationStyle::PULSE_RISE, 1.05);
}

// Takes one of three paths: a large gain becomes a mega text, a score close to a recent one of the
// same sign is added to it, and anything else gets its own record. The mega path returns null, so
// callers must check the result before using it.
FloatingTextRecordRef FloatingTextLayer::show_score(double amount, eng::Vector2 position, double target_score,
                                                    bool is_crit) {
    amount = ScoreValue::finite(amount);
    // A floor of 1.0 keeps the ratios below finite when the target is zero or negative.
    const double target = std::max(ScoreValue::finite(target_score), 1.0);
    const std::string text = score_text(amount, is_crit);
    // Only gains can become mega texts; a loss of any size stays an ordinary one.
    if (amount > 0.0 && amount >= MEGA_THRESHOLD_RATIO * target) {
        _request_mega({text, position, amount / target, is_crit});
        return nullptr;
    }
    const eng::Vector2 anchor = position + SPAWN_OFFSET;
    const auto sign_of = [](double v) { return v > 0.0 ? 1 : (v < 0.0 ? -1 : 0); };
    // Searches from the newest text backwards, so the latest match takes the score.
    // `record.position` is where a text started, not where it has risen to. Gains, losses and zero
    // amounts do not mix.
    for (auto it = _records.rbegin(); it != _records.rend(); ++it) {
        FloatingTextRecord& record = **it;
        if (record.merge_kind != "score" || sign_of(record.score_amount) != sign_of(amount) ||
            record.position.distance_to(anchor) > SCORE_MERGE_RADIUS) {
            continue;
        }
        // The age is left alone, so a merge does not prolong the text's life. The sum is not
        // compared with the mega threshold either, so a merged text stays an ordinary one.
        record.merge_count += 1;
        record.score_amount = ScoreValue::finite(record.score_amount + amount);
        record.score_target = target_score;
        record.score_is_crit = record.score_is_crit || is_crit;
        record.text = score_text(record.score_amount, record.score_is_crit);
        record.base_size = measure_text(record.text);
        // Keeps a running mean: when the count has become 3, the position moves a third of the way
        // to the new anchor.
        const double share = 1.0 / record.merge_count;
        record.position = record.position.lerp(anchor, share);
        record.target_position = record.target_position.lerp(position + eng::Vector2(0.0, -RISE), share);
        record.style = record.score_is_crit ? FloatingTextAnimationStyle::IMPACT
                                            : FloatingTextAnimationStyle::PULSE_RISE;
        request_redraw();
        return *it;
    }
    const double ratio = std::abs(amount) / target;
    // A logarithmic curve, 0 at ratio 0 and 1 when the amount equals the target, so small scores
    // still differ visibly. A ratio of 0.1 gives ln 2.2 / ln 13, about 0.31, hence a size of about
    // 0.85 and a duration of about 0.62. A loss larger than the target goes above 1.
    const double curve = std::log(1.0 + 12.0 * ratio) / std::log(13.0);
    double size_scale = 0.46 + 1.28 * curve;
    double duration = 0.44 + 0.58 * curve;
    if (is_crit) {
        size_scale *= 1.2;
        duration *= 1.2;
    }
    auto record =
        show_text(text, position, amount >= 0.0 ? positive_score_color : negative_score_color,
                  is_crit ? FloatingTextAnimationStyle::IMPACT : FloatingTextAnimationStyle::PULSE_RISE,
                  size_scale, duration);
    // These fields are what lets a later `show_score()` find this record and add to it.
    record->merge_kind = "score";
    record->score_amount = amount;
    record->score_target = target_score;
    record->score_is_crit = is_crit;
    return record;
}

FloatingTextRecordRef FloatingTextLayer::show_status(const std::string& display_text, eng::Vector2 position) {
    return show_status(display_text, position, status_color);
}

FloatingTextRecordRef FloatingTextLayer::show_status(const std::string& display_text, eng::Vector2 position,
                                                     eng::Color color) {
    // Text and colour together decide what counts as a repeat. The key keeps the plain text, so it
    // still matches after the shown text has gained its count.
    const std::string key = display_text + "|" + color_key(color);
    const eng::Vector2 anchor = position + SPAWN_OFFSET;
    for (auto it = _records.rbegin(); it != _records.rend(); ++it) {
        FloatingTextRecord& record = **it;
        if (record.merge_kind != "status" || record.merge_key != key ||
            record.position.distance_to(anchor) > STATUS_MERGE_RADIUS) {
            continue;
        }
        // The shown text is built anew from `display_text`, so a third repeat ends in "x3" and not
        // "x2 x3".
        record.merge_count += 1;
        // The status text is content, so it is filled in, never used as a format.
        record.text =
            eng::fill_text("%s x%d", {eng::Variant(display_text), eng::Variant(int64_t{record.merge_count})});
        record.base_size = measure_text(record.text);
        const double share = 1.0 / record.merge_count;
        record.position = record.position.lerp(anchor, share);
        record.target_position = record.target_position.lerp(position + eng::Vector2(0.0, -RISE), share);
        request_redraw();
        return *it;
    }
    auto record = show_text(display_text, position, color, FloatingTextAnimationStyle::IMPACT, 0.92);
    record->merge_kind = "status";
    record->merge_key = key;
    record->base_text = display_text;
    return record;
}

FloatingTextRecordRef FloatingTextLayer::show_wave_text(const std::string& display_text,
                                                        eng::Vector2 position, eng::Color text_color) {
    return show_text(display_text, position, text_color, FloatingTextAnimationStyle::WAVE_RISE, 1.0);
}

void FloatingTextLayer::clear_all() {
    _records.clear();
    // Waiting requests are dropped along with the visible texts, so that none of them starts after
    // the clear.
    _waiting_mega.clear();
    if (_burst_vfx != nullptr) {
        _burst_vfx->clear_all();
    }
    // Works on a copy so that `_active_mega` is already empty while the texts are put away.
    const std::vector<eng::ObjectId> active = _active_mega;
    _active_mega.clear();
    for (eng::ObjectId id : active) {
        if (auto* text = eng::object_cast<MegaScoreText>(id)) {
            text->prepare_for_pool();
            // An id listed twice in the pool would hand the same node to two requests, so it is
            // looked up before being added.
            if (std::find(_mega_pool.begin(), _mega_pool.end(), id) == _mega_pool.end()) {
                _mega_pool.push_back(id);
            }
        }
    }
    set_update_enabled(false);
    request_redraw();
}

void FloatingTextLayer::emit_score_burst(eng::Vector2 position, const std::string& style, double intensity,
                                         bool gold, eng::Vector2 spread, eng::Vector2 direction) {
    if (!uses_shader_score_bursts() || _burst_vfx == nullptr) {
        return;
    }
    _burst_vfx->set_visible(true);
    _burst_vfx->emit_burst(position, style, intensity, gold, spread, direction);
}

void FloatingTextLayer::update(double delta) {
    for (auto& record : _records) {
        record->elapsed += delta;
    }
    // Records go as soon as their age reaches their duration.
    std::erase_if(_records, [](const FloatingTextRecordRef& r) { return r->elapsed >= r->duration; });
    if (_records.empty()) {
        set_update_enabled(false);
    }
    // Also asked for when the list has just become empty; otherwise the last text would stay on
    // screen.
    request_redraw();
}

void FloatingTextLayer::draw(eng::DrawList& list) {
    eng::TextMetrics& metrics = eng::Theme::get_default().text_metrics();
    eng::Font* font = metrics.font(FONT_SIZE, false);
    if (font == nullptr) {
        return;
    }
    const eng::Transform base = list.transform();
    for (const auto& record : _records) {
        const double p = std::clamp(record->elapsed / record->duration, 0.0, 1.0);
        // Cubic ease-out: the rise starts fast and slows down, with 87.5% of the way done at half
        // of the duration.
        const double eased = 1.0 - std::pow(1.0 - p, 3.0);
        eng::Vector2 position = record->position + (record->target_position - record->position) * eased;
        // Fully visible for the first 65% of the duration, then linear to zero: at p = 0.825 alpha
        // is 0.5.
        const double alpha = 1.0 - std::clamp((p - 0.65) / 0.35, 0.0, 1.0);
        if (record->style == FloatingTextAnimationStyle::WAVE_RISE) {
            // The sway is added on top of the rise, up to 8 units sideways and 2 vertically. The
            // vertical swing runs 1.35 times as fast, so the text traces a loose loop rather than
            // a straight line.
            position = position + eng::Vector2(std::sin(record->elapsed * 18.0) * 8.0,
                                               std::sin(record->elapsed * 18.0 * 1.35) * 2.0);
        }
        const double scale = style_scale(record->style, record->elapsed) * record->size_scale;
        list.set_transform(base * eng::Transform::from_parts(position, 0.0, eng::Vector2(scale, scale)));
        // Puts the text's middle on the record's position, so that scaling grows it evenly to all
        // sides.
        const eng::Vector2 origin(-record->base_size.x * 0.5, record->base_size.y);
        const eng::Color fill = record->color.with_alpha(static_cast<float>(record->color.a * alpha));
        list.draw_string(font, origin, record->text, fill, OUTLINE_SIZE,
                         eng::Color(0, 0, 0, static_cast<float>(OUTLINE_ALPHA * alpha)));
    }
    list.set_transform(base);
}

// ---- mega texts ------------------------------------------------------------------------------

void FloatingTextLayer::_prune_mega() {
    // Ids of freed nodes would otherwise go on taking up places among the active texts.
    std::erase_if(_active_mega, [](eng::ObjectId id) { return !eng::is_alive(id); });
}

void FloatingTextLayer::_request_mega(const MegaRequest& request) {
    _prune_mega();
    if (static_cast<int>(_active_mega.size()) < MAX_ACTIVE_MEGA) {
        _spawn_mega(request);
    } else {
        _waiting_mega.push_back(request);
        // When too many wait, the oldest request is dropped, so the newest scores are the ones
        // still shown.
        while (static_cast<int>(_waiting_mega.size()) > MAX_WAITING_MEGA) {
            _waiting_mega.erase(_waiting_mega.begin());
        }
    }
    // Needed on both paths, as a waiting request also adds to the backlog and speeds up the texts
    // now playing.
    _update_mega_rates();
}

// Takes from the end and throws away ids whose node is gone. Null means the pool has nothing
// usable and the caller must make a node.
MegaScoreText* FloatingTextLayer::_take_mega_from_pool() {
    while (!_mega_pool.empty()) {
        const eng::ObjectId id = _mega_pool.back();
        _mega_pool.pop_back();
        if (auto* text = eng::object_cast<MegaScoreText>(id)) {
            return text;
        }
    }
    return nullptr;
}

// The new node is in neither the pool nor the active list; the caller has to put its id into one
// of them.
MegaScoreText* FloatingTextLayer::_make_mega() {
    auto* text = make_child<MegaScoreText>();
    text->recycle_on_finish = true;
    text->prepare_for_pool();
    return text;
}

void FloatingTextLayer::_spawn_mega(const MegaRequest& request) {
    MegaScoreText* text = _take_mega_from_pool();
    if (text == nullptr) {
        text = _make_mega();
    }
    const eng::Vector2 anchor = request.position + SPAWN_OFFSET;
    int near = 0;
    // Counted before this text joins the list, so it does not count itself. With three others
    // near, `near` is 3 and the text moves by (-12, 10); a tenth text starts the pattern again.
    for (eng::ObjectId id : _active_mega) {
        if (auto* other = eng::object_cast<MegaScoreText>(id);
            other != nullptr && other->get_position().distance_to(anchor) <= MEGA_SPREAD_RADIUS) {
            ++near;
        }
    }
    text->set_position(anchor + MEGA_SPREAD[near % 9]);
    if (text->get_parent() != this) {
        text->reparent(this, false);
    }
    // Nodes are reused, so the handler is connected once per node. A second connection would run
    // `_on_mega_finished()` twice for a single finish.
    if (std::find(_mega_connected.begin(), _mega_connected.end(), text->id()) == _mega_connected.end()) {
        _mega_connected.push_back(text->id());
        text->finished.connect(id(), [this](MegaScoreText& done) { _on_mega_finished(done); });
    }
    // Listed as active before it plays, so the finish handler will find the id there.
    _active_mega.push_back(text->id());
    text->play(request.text, request.score_ratio, request.is_crit);
}

void FloatingTextLayer::_on_mega_finished(MegaScoreText& text) {
    std::erase(_active_mega, text.id());
    // The node goes back to the pool before the waiting requests are served, so the first of them
    // can reuse it straight away.
    text.prepare_for_pool();
    if (std::find(_mega_pool.begin(), _mega_pool.end(), text.id()) == _mega_pool.end()) {
        _mega_pool.push_back(text.id());
    }
    _prune_mega();
    while (!_waiting_mega.empty() && static_cast<int>(_active_mega.size()) < MAX_ACTIVE_MEGA) {
        // Copied out, because the erase on the next line destroys the element at the front.
        const MegaRequest next = _waiting_mega.front();
        _waiting_mega.erase(_waiting_mega.begin());
        _spawn_mega(next);
    }
    _update_mega_rates();
}

void FloatingTextLayer::_update_mega_rates() {
    const double rate = mega_rate_for_backlog(static_cast<int>(_active_mega.size() + _waiting_mega.size()));
    for (eng::ObjectId id : _active_mega) {
        if (auto* text = eng::object_cast<MegaScoreText>(id)) {
            text->set_playback_rate(rate);
        }
    }
}

// Makes one mega node per frame until the pool has `MEGA_POOL_TARGET` entries, which spreads the
// cost. It ends early if the layer leaves the stage.
eng::Task FloatingTextLayer::prebuild_effect_pools() {
    while (is_in_stage() && static_cast<int>(_mega_pool.size()) < MEGA_POOL_TARGET) {
        MegaScoreText* text = _make_mega();
        const eng::ObjectId made = text->id();
        if (!_mega_warmed) {
            // Set before the wait, so that a second run of this task does not start another
            // warm-up while this one is suspended.
            _mega_warmed = true;
            co_await _warm_up_mega(made);
        }
        // The node can be freed during the warm-up. It joins the pool only now, so no request
        // could take it while it was warming up.
        if (eng::is_alive(made)) {
            _mega_pool.push_back(made);
        }
        co_await eng::Wait::next_frame();
    }
}

eng::Task FloatingTextLayer::_warm_up_mega(eng::ObjectId text_id) {
    // The first big score of a run must not be the first time its fire program and glyphs are
    // drawn: one node plays both looks once, then every raster size's glyphs, out of sight in a
    // one-pixel clipped holder.
    auto* text = eng::object_cast<MegaScoreText>(text_id);
    if (text == nullptr) {
        co_return;
    }
    auto* holder = make_child<eng::Widget>("MegaWarmupHolder");
    holder->set_size(eng::Vector2(1.0, 1.0));
    holder->set_clip_children(true);
    holder->set_tint(eng::Color(1.0f, 1.0f, 1.0f, 0.01f));
    // Raw pointers may dangle after a `co_await`, since other code runs in between. From here on
    // the holder and the text are found again by id after each wait.
    const eng::ObjectId holder_id = holder->id();
    text->reparent(holder, false);
    // Stays in the holder until the holder is freed, so the status glyphs get several frames in
    // which to be drawn.
    holder->make_child<StatusGlyphWarmup>();
    text->play("+999999", 2.0, false);
    // The ordinary look gets its frames before the critical one replaces it on the same node.
    co_await eng::Wait::next_frame();
    co_await eng::Wait::next_frame();
    if (auto* again = eng::object_cast<MegaScoreText>(text_id)) {
        again->play("+999999!", 2.0, true);
    }
    co_await eng::Wait::next_frame();
    co_await eng::Wait::next_frame();
    // Every raster's glyphs, so that no score of a round makes any of its own; the suffix letters
    // of the largest scores are made at each round's load (RoundWarmup).
    for (const int size : MegaScoreText::RASTER_SIZES) {
        auto* again = eng::object_cast<MegaScoreText>(text_id);
        if (again == nullptr) {
            // Leaves only the loop, so the clean-up at the end still frees the holder.
            break;
        }
        again->play_glyph_warm_up(size);
        co_await eng::Wait::next_frame();
        co_await eng::Wait::next_frame();
    }
    // The score expression's wide halos, an outline a frame: the largest glyphs a round shows,
    // too dear to make with the first frame's list.
    for (const int outline : {ScoreExpressionFloat::HALO_OUTLINE, ScoreExpressionFloat::FLASH_HALO_OUTLINE}) {
        auto* box = eng::object_cast<eng::Widget>(holder_id);
        if (box == nullptr) {
            break;
        }
        auto* halo = box->make_child<TextGlyphWarmup>(ScoreExpressionFloat::BASE_FONT_SIZE, true, outline,
                                                      ScoreExpressionFloat::WARM_UP_GLYPHS);
        const eng::ObjectId halo_id = halo->id();
        co_await eng::Wait::next_frame();
        co_await eng::Wait::next_frame();
        if (auto* done = eng::object_cast<eng::Node>(halo_id)) {
            done->free_later();
        }
    }
    // The text has to leave the holder before the holder is freed, or it would go with it and
    // never reach the pool.
    if (auto* done = eng::object_cast<MegaScoreText>(text_id)) {
        done->prepare_for_pool();
        done->reparent(this, false);
    }
    if (auto* box = eng::object_cast<eng::Widget>(holder_id)) {
        box->free_later();
    }
}

}  // namespace game
