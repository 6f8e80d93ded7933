/*
 * Runs one bucket of the board: it builds the card, lays it out, colours and labels it from its
 * bucket item, and turns a ball entering its area into a landing. Assigning an item stores it,
 * then refreshes the look and the label; size changes go through the geometry step once the bucket
 * is in the tree. A body event may be passed on to a sibling, since the ball's position and not
 * the touched area decides who takes the landing. Card animations move the inner visual container
 * relative to a home pose recorded in on_ready, so the area stays where it is.
 */
#include "game/board/actors/bucket.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/joined_text.h"
#include "engine/core/paths.h"
#include "game/board/actors/ball.h"
#include "game/board/actors/board_textures.h"
#include "game/board/actors/bucket_card_materials.h"
#include "game/board/actors/bucket_card_panel.h"
#include "game/board/actors/bucket_divider.h"
#include "game/board/actors/bucket_label.h"
#include "game/board/actors/bucket_landing_runtime.h"
#include "game/board/actors/flat_sprite.h"
#include "game/board/actors/physics_host.h"
#include "game/items/board_actions.h"
#include "game/items/gameplay_board.h"

namespace game {

namespace {

constexpr double LABEL_TOLERANCE = 0.00001;

std::string whole(double v) {
    // Cuts toward zero instead of rounding: 2.9 gives 2 and -2.9 gives -2.
    return std::to_string(static_cast<int64_t>(std::trunc(v)));
}

}  // namespace

// The card's nodes are made here and not in on_ready, so an item can be assigned before the bucket
// enters the tree.
Bucket::Bucket(std::string name) : eng::Node(std::move(name)), _bucket_item(std::make_shared<BucketItem>()) {
    auto* visual = make_child<eng::Node>("VisualContainer");
    _visual_container = visual->id();
    _card_outline = visual->make_child<BucketCardPanel>("CardOutline")->id();
    _card_face = visual->make_child<BucketCardPanel>("CardFace")->id();
    auto* tri = visual->make_child<FlatSprite>("SlotTriangle");
    _triangle = tri->id();
    tri->hide();
    auto* text = visual->make_child<BucketLabel>("Label");
    _label = text->id();
    text->font_size = LABEL_FONT_SIZE;
    text->outline_size = LABEL_OUTLINE_SIZE;
    set_physics_update_enabled(false);
}

// The accessors look a node up by its id on each call. The code here checks the answer for null
// instead of holding on to a pointer.
eng::Node* Bucket::visual_container() const {
    return eng::object_cast<eng::Node>(_visual_container);
}
FlatSprite* Bucket::triangle() const {
    return eng::object_cast<FlatSprite>(_triangle);
}
BucketCardPanel* Bucket::card_outline() const {
    return eng::object_cast<BucketCardPanel>(_card_outline);
}
BucketCardPanel* Bucket::card_face() const {
    return eng::object_cast<BucketCardPanel>(_card_face);
}
BucketLabel* Bucket::label() const {
    return eng::object_cast<BucketLabel>(_label);
}

double Bucket::label_room_width() const {
    // The outline and the margin are taken off both sides, and a very narrow bucket gets 0 instead
    // of a negative width.
    return std::max(0.0, _bucket_size.x - 2.0 * (CARD_OUTLINE_WIDTH + LABEL_SIDE_MARGIN));
}

eng::ShaderRef Bucket::card_shader() {
    // One program for every card and triangle; buckets of one look share their materials too.
    static const eng::ShaderRef shader = eng::Shader::load(eng::Paths::content_path(CARD_SHADER_PATH));
    return shader;
}

void Bucket::_ensure_materials() {
    // Does nothing once a material exists. Without a shader both materials stay null, which later
    // sends _apply_grade() down its plain colour path.
    if (_face_material || _triangle_material || !card_shader()) {
        return;
    }
    _use_graded_materials(_grade.tint, _grade.saturation, _grade.brightness, _grade.tint_strength);
}

void Bucket::_use_graded_materials(eng::Color tint, double saturation, double brightness,
                                   double tint_strength) {
    const eng::ShaderRef shader = card_shader();
    // Asks for a material that has these values instead of editing the current one, which other
    // buckets of the same look may be using.
    _face_material = BucketCardMaterials::get(shader, FACE_OUTLINE_PX, CARD_SHADER_OUTLINE_COLOR, tint,
                                              saturation, brightness, tint_strength);
    _triangle_material = BucketCardMaterials::get(shader, TRIANGLE_OUTLINE_PX, CARD_SHADER_OUTLINE_COLOR,
                                                  tint, saturation, brightness, tint_strength);
    if (BucketCardPanel* face = card_face())
        face->material = _face_material;
    if (FlatSprite* tri = triangle())
        tri->material = _triangle_material;
}

void Bucket::_apply_grade(eng::Color tint, double saturation, double brightness, double tint_strength) {
    eng::Color plain(1.0f, 1.0f, 1.0f, 1.0f);
    // With materials the shader does the grading, and the nodes' own colour stays white so it
    // isn't applied twice.
    if (_face_material && _triangle_material) {
        _use_graded_materials(tint, saturation, brightness, tint_strength);
    } else {
        // No shader: the tint mixed in by its strength and the brightness, as a plain multiply.
        const float k = static_cast<float>(tint_strength);
        const float b = static_cast<float>(brightness);
        // Strength moves each channel from 1 toward the tint before brightness scales it: a red of
        // 0.5 at strength 0.4 and brightness 1.1 gives (1 - 0.2) * 1.1 = 0.88. Saturation has no
        // part in this path.
        plain = eng::Color((1.0f + (tint.r - 1.0f) * k) * b, (1.0f + (tint.g - 1.0f) * k) * b,
                           (1.0f + (tint.b - 1.0f) * k) * b, 1.0f);
    }
    if (BucketCardPanel* face = card_face())
        face->color = plain;
    if (FlatSprite* tri = triangle())
        tri->set_self_tint(plain);
}

void Bucket::_set_card_shown(bool shown) {
    // Covers the outline and the face only; the triangle and the label are handled by the callers.
    _card_visible = shown;
    if (BucketCardPanel* outline = card_outline())
        outline->set_visible(shown);
    if (BucketCardPanel* face = card_face())
        face->set_visible(shown);
}
BucketDivider* Bucket::left_divider() const {
    return eng::object_cast<BucketDivider>(_left_divider);
}
BucketDivider* Bucket::right_divider() const {
    return eng::object_cast<BucketDivider>(_right_divider);
}

eng::Vector2 Bucket::get_score_feedback_position() const {
    // The offset is taken in the bucket's own space, with y growing downward, and then
    // transformed, so it follows the bucket's scale but not the movement of the visual container.
    return get_global_transform().xform({0.0, -_bucket_size.y / 2.0 - SCORE_FEEDBACK_TOP_OFFSET});
}

eng::Vector2 Bucket::get_money_feedback_position() const {
    return get_score_feedback_position() + eng::Vector2(0.0, MONEY_FEEDBACK_GAP);
}

void Bucket::set_bucket_size(eng::Vector2 size) {
    _bucket_size = size;
    // Before the bucket is in the tree only the size is stored; entering the tree builds the area
    // from it and on_ready lays out the card.
    if (is_in_stage()) {
        _apply_geometry();
    }
}

void Bucket::set_tint_color(eng::Color color) {
    tint_color = color;
    if (is_in_stage()) {
        _apply_grade(color, 1.0, 1.0, 0.0);
    }
}

void Bucket::on_enter_tree() {
    // The callback holds the id and not `this`, so an event that arrives after the bucket is gone
    // finds nothing and is dropped.
    const eng::ObjectId self = id();
    eng::BodyCallbacks callbacks;
    callbacks.on_body_entered = [self](eng::BodyId other) {
        if (auto* bucket = eng::object_cast<Bucket>(self))
            bucket->handle_body_entered(other);
    };
    // Set before ensure() builds the area, so no entering body can be missed for lack of a
    // callback.
    _area.set_callbacks(std::move(callbacks));
    _area.ensure(*this, {eng::PhysicsShape::box(_bucket_size)}, true);
}

void Bucket::on_ready() {
    // Must come before _apply_reward_look(), because grading uses the shader only when both
    // materials exist.
    _ensure_materials();
    if (eng::Node* visual = visual_container()) {
        // Every card animation is measured from this pose, so the container has to be at rest when
        // it is read.
        _home_position = visual->get_position();
        _home_scale = visual->get_scale();
    }
    _apply_geometry();
    if (_bucket_item) {
        _bucket_item->ensure_stat_block();
    }
    _apply_reward_look();
    refresh_label();
}

void Bucket::_apply_geometry() {
    // The area is rebuilt only if it is already in a physics world.
    if (_area.world() != nullptr) {
        _area.rebuild(*this, {eng::PhysicsShape::box(_bucket_size)});
    }
    // The outline panel keeps the full width, and the face is smaller by the outline width on each
    // side, which leaves the rim showing.
    const eng::Vector2 outline{_bucket_size.x, _bucket_size.y * CARD_OUTLINE_HEIGHT_RATIO};
    if (BucketCardPanel* panel = card_outline()) {
        panel->texture = BoardTextures::card_outline();
        panel->size = outline;
        panel->patch_margin = CARD_PATCH_MARGIN;
    }
    if (BucketCardPanel* face = card_face()) {
        face->size = {outline.x - 2.0 * CARD_OUTLINE_WIDTH, outline.y - 2.0 * CARD_OUTLINE_WIDTH};
        face->patch_margin = CARD_PATCH_MARGIN;
    }
    if (BucketLabel* text = label()) {
        // Centres the box on the bucket's origin: a size of 60 by 40 starts at (-30, -20).
        text->box = eng::Rect(_bucket_size * -0.5, _bucket_size);
        text->max_width = label_room_width();
        text->font_size = LABEL_FONT_SIZE;
        text->outline_size = LABEL_OUTLINE_SIZE;
    }
    // update() adds the wave to this point each frame, so it has to be recomputed whenever the
    // height changes.
    _triangle_home = {0.0, -_bucket_size.y / 2.0 - TRIANGLE_TOP_GAP};
    if (eng::Node* tri = triangle()) {
        tri->set_position(_triangle_home);
        tri->set_scale({TRIANGLE_VISUAL_SCALE, TRIANGLE_VISUAL_SCALE});
    }
    _apply_triangle_visibility();
    request_redraw();
}

void Bucket::sync_bodies() {
    _area.sync_position(*this);
    for (BucketDivider* d : {left_divider(), right_divider()}) {
        // The height stays the same; the call is made because configuring also rebuilds the
        // divider's body at its present place.
        if (d != nullptr)
            d->configure(d->bar_height);
    }
}

void Bucket::_apply_reward_look() {
    _set_card_shown(true);
    // Read without a registry, so card colour and grade follow the item's own preview score even
    // when the label shows a modified one.
    const double s = _bucket_item ? _bucket_item->get_preview_score_value(nullptr) : 0.0;
    _grade = BucketGrade::for_score(s);
    // A score of exactly 0 counts as positive and gets the yellow card with dark text.
    _negative_card = s < 0.0;
    _label_color =
        _negative_card ? eng::Color(1.0f, 1.0f, 1.0f, 1.0f) : eng::Color(0.05f, 0.05f, 0.07f, 1.0f);
    if (BucketCardPanel* face = card_face())
        face->texture = BoardTextures::card_face(_negative_card);
    if (FlatSprite* tri = triangle())
        tri->set_texture(BoardTextures::slot_triangle(_negative_card));
    if (BucketLabel* text = label()) {
        text->font_color = _label_color;
        text->outline_color = _label_color;
    }
    // Replaces a colour given earlier through set_tint_color().
    tint_color = _grade.tint;
    _apply_grade(_grade.tint, _grade.saturation, _grade.brightness, _grade.tint_strength);
    _apply_triangle_visibility();
}

void Bucket::_apply_triangle_visibility() {
    if (eng::Node* tri = triangle()) {
        tri->set_visible(is_triangle_visible());
    }
}

void Bucket::set_top_reward_triangle_visible(bool visible) {
    // The flag is kept even outside the tree, and on_ready applies it through the geometry step.
    _shows_top_triangle = visible;
    if (is_in_stage()) {
        _apply_triangle_visibility();
    }
}

std::string Bucket::label_for(double score, double cash) {
    // Amounts within the tolerance count as zero. A score of 0 with cash 5 gives "0" and a second
    // line "$+5"; cash of -5 gives "$-5", the minus coming from the number itself.
    std::string text =
        std::abs(score) <= LABEL_TOLERANCE ? std::string("0") : eng::joined_text({"x", whole(score)});
    if (std::abs(cash) <= LABEL_TOLERANCE) {
        return text;
    }
    return cash > 0.0 ? text + "\n$+" + whole(cash) : text + "\n$" + whole(cash);
}

void Bucket::refresh_label() {
    refresh_label_with_registry(nullptr);
}

void Bucket::refresh_label_with_registry(const StatModifierRegistry* registry) {
    // A bucket without a reward shows no text at all, not a "0".
    if (!_has_reward || !_bucket_item) {
        _label_text.clear();
    } else {
        _label_text = label_for(_bucket_item->get_preview_score_value(registry),
                                _bucket_item->get_preview_cash_value(registry));
    }
    if (BucketLabel* text = label())
        text->text = _label_text;
}

void Bucket::_make_empty(std::shared_ptr<BucketItem> item) {
    _has_reward = false;
    _shows_top_triangle = false;
    // A null item is replaced by a fresh one, so the pointer stays usable for the calls below.
    _bucket_item = item ? std::move(item) : std::make_shared<BucketItem>();
    // Goes up on each replacement, even when the same item is given again.
    ++_item_writes;
    _bucket_item->ensure_stat_block();
    _set_card_shown(false);
    if (eng::Node* tri = triangle())
        tri->hide();
    _label_text.clear();
    if (BucketLabel* text = label())
        text->text.clear();
}

void Bucket::assign_bucket_item(std::shared_ptr<BucketItem> item, bool animate_refresh) {
    // Only an item marked as empty takes this path. A null item goes on below and becomes a
    // default item that still counts as a reward.
    if (item && item->empty_bucket) {
        _make_empty(std::move(item));
        return;
    }
    _has_reward = true;
    // A new item drops the top-reward mark, so set_top_reward_triangle_visible() has to be called
    // after the assignment.
    _shows_top_triangle = false;
    _bucket_item = item ? std::move(item) : std::make_shared<BucketItem>();
    ++_item_writes;
    _bucket_item->ensure_stat_block();
    _apply_reward_look();
    refresh_label();
    if (animate_refresh && is_in_stage()) {
        auto tween = create_tween();
        // Both steps run on one clock and the delay puts them in sequence: growth until 0.06, then
        // back to normal size by 0.16. Without parallel mode the delay would be added after the
        // first step.
        tween->set_parallel(true);
        tween->tween_scale(this, {1.08, 1.08}, 0.06)
            .set_curve(eng::EaseCurve::BACK)
            .set_ease_direction(eng::EaseDirection::IN_OUT);
        tween->tween_scale(this, {1.0, 1.0}, 0.1)
            .set_delay(0.06)
            .set_curve(eng::EaseCurve::BACK)
            .set_ease_direction(eng::EaseDirection::IN_OUT);
    }
}

void Bucket::clear_bucket_item() {
    _make_empty(std::make_shared<BucketItem>());
}

void Bucket::set_dividers(bool left, bool right) {
    const double h = _bucket_size.y + DIVIDER_HEIGHT_EXTRA;
    // Places the bar's centre so that its top stands the overhang above the bucket. With a height
    // of 100, an extra of 20 and an overhang of 15, h is 120 and y is -5, so the bar spans -65 to
    // 55.
    const double y = -_bucket_size.y / 2.0 - DIVIDER_TOP_OVERHANG + h / 2.0;
    auto place = [&](eng::ObjectId& slot, const char* name, double x) {
        // An existing divider is reused and moved, so repeated calls add no second one. A side
        // passed as false is left as it is.
        auto* divider = eng::object_cast<BucketDivider>(slot);
        if (divider == nullptr) {
            divider = make_child<BucketDivider>(name);
            slot = divider->id();
        }
        divider->set_position({x, y});
        // Rebuilds the bar, and in the tree its body at the new place.
        divider->configure(h);
    };
    if (left)
        place(_left_divider, "LeftDivider", -_bucket_size.x / 2.0);
    if (right)
        place(_right_divider, "RightDivider", _bucket_size.x / 2.0);
}

// ---- landing -------------------------------------------------------------------------------

void Bucket::handle_body_entered(eng::BodyId other) {
    eng::PhysicsWorld* w = _area.world();
    if (w == nullptr) {
        return;
    }
    // The cast filters out bodies that belong to no ball.
    auto* ball = dynamic_cast<Ball*>(PhysicsHost::node_of(*w, other));
    if (ball == nullptr) {
        return;
    }
    // A ball can touch the areas of two neighbours at once, so the bucket that got the event is
    // not necessarily the one that takes the landing.
    if (Bucket* landing = find_landing_bucket(*ball)) {
        landing->process_landing(*ball);
    }
}

Bucket* Bucket::find_landing_bucket(const Ball& ball) {
    eng::Node* parent = get_parent();
    if (parent == nullptr) {
        return this;
    }
    // Bucket positions are relative to the parent, so the ball's position is brought into the same
    // space before comparing.
    const double x = parent->get_global_transform().affine_inverse().xform(ball.get_global_position()).x;
    Bucket* nearest = nullptr;
    double best = std::numeric_limits<double>::infinity();
    for (const auto& child : parent->get_children()) {
        auto* bucket = dynamic_cast<Bucket*>(child.get());
        if (bucket == nullptr)
            continue;
        const double cx = bucket->get_position().x;
        const double half = bucket->bucket_size().x / 2.0;
        // Both ends are included, so on a shared edge the earlier child wins: with 60 wide buckets
        // at 0 and 60, a ball at 30 goes to the first.
        if (x >= cx - half && x <= cx + half) {
            return bucket;
        }
        const double d = std::abs(x - cx);
        // Used when the ball is over a gap or past the row's end; on a tie the earlier child is
        // kept.
        if (d < best) {
            best = d;
            nearest = bucket;
        }
    }
    return nearest != nullptr ? nearest : this;
}

bool Bucket::process_landing(Ball& ball) {
    // An empty bucket still runs the ball's own landing step, without the height test, but
    // triggers no rule and sends no signal.
    if (!_has_reward) {
        ball.try_process_bucket_landing();
        return false;
    }
    // Smaller y is higher up. This test comes first so that a ball still too high never reaches
    // its landing step.
    if (ball.get_global_position().y < get_global_position().y - LANDING_TOP_PADDING) {
        return false;
    }
    // When several areas report the same ball, a refusal here ends the call before the rule or the
    // signal can run again.
    if (!ball.try_process_bucket_landing()) {
        return false;
    }
    if (GameplayBoard* board = ball.board()) {
        // With no actions, or actions of another type, the rule is skipped and the signal is still
        // sent, always after the rule.
        if (auto* runtime = dynamic_cast<BucketLandingRuntime*>(board->actions())) {
            runtime->trigger_bucket_land_rule(&ball, this);
        }
    }
    ball_landed.emit(&ball, this);
    return true;
}

// ---- per frame ---------------------------------------------------------------------

void Bucket::update(double delta) {
    // Time also runs while the triangle is hidden, so buckets updated together stay in step when
    // one is shown later.
    _triangle_wave_time += delta;
    if (eng::Node* tri = triangle(); tri != nullptr && tri->is_visible()) {
        // The position is set from the home point and not added to the last one, so no drift
        // builds up.
        tri->set_position(_triangle_home +
                          eng::Vector2(0.0, TRIANGLE_WAVE_AMPLITUDE *
                                                std::sin(_triangle_wave_time * 2.0 * 3.14159265358979323846 /
                                                         TRIANGLE_WAVE_PERIOD)));
    }
}

// ---- card animations ---------------------------------------------------------------------------

void Bucket::prepare_entry_card_visual() {
    // Puts the card in its hidden starting pose. Call it before tween_entry_card_visual(), which
    // moves from wherever the card currently is.
    if (eng::Node* visual = visual_container()) {
        visual->set_position(_home_position + ENTRY_START_OFFSET);
        visual->set_scale(_home_scale * ENTRY_START_SCALE);
        eng::Color c = visual->get_tint();
        c.a = 0.0f;
        visual->set_tint(c);
    }
}

void Bucket::tween_entry_card_visual(eng::Tween& tween, double delay, double duration) {
    eng::Node* visual = visual_container();
    if (visual == nullptr)
        return;
    tween.tween_position(visual, _home_position, duration)
        .set_delay(delay)
        .set_curve(eng::EaseCurve::CUBIC)
        .set_ease_direction(eng::EaseDirection::OUT);
    tween.tween_scale(visual, _home_scale, duration)
        .set_delay(delay)
        .set_curve(eng::EaseCurve::BACK)
        .set_ease_direction(eng::EaseDirection::OUT);
    // The fade ends before the movement: with a duration of 0.5 the card is opaque 0.4 after the
    // delay.
    tween.tween_tint_alpha(visual, 1.0, duration * 0.8).set_delay(delay);
}

void Bucket::tween_home_card_visual(eng::Tween& tween, double duration) {
    // The same movement with no delay, bringing the card back from a hit or exit pose.
    tween_entry_card_visual(tween, 0.0, duration);
}

void Bucket::tween_exit_card_visual(eng::Tween& tween, double duration) {
    eng::Node* visual = visual_container();
    if (visual == nullptr)
        return;
    // Leaves the card displaced and transparent at the end; an entry or home tween brings it back.
    tween.tween_position(visual, _home_position + EXIT_END_OFFSET, duration)
        .set_curve(eng::EaseCurve::CUBIC)
        .set_ease_direction(eng::EaseDirection::IN);
    tween.tween_scale(visual, _home_scale * EXIT_END_SCALE, duration)
        .set_curve(eng::EaseCurve::CUBIC)
        .set_ease_direction(eng::EaseDirection::IN);
    tween.tween_tint_alpha(visual, 0.0, duration * 0.85);
}

void Bucket::tween_hit_card_visual(eng::Tween& tween, double duration) {
    eng::Node* visual = visual_container();
    if (visual == nullptr)
        return;
    // A hit can cut into another animation, so alpha, scale and x are reset at once. The current y
    // is kept so the card doesn't jump before it moves.
    eng::Color c = visual->get_tint();
    c.a = 1.0f;
    visual->set_tint(c);
    visual->set_scale(_home_scale);
    visual->set_position({_home_position.x, visual->get_position().y});
    eng::Node* tri = triangle();
    if (tri != nullptr)
        tri->set_scale({TRIANGLE_VISUAL_SCALE, tri->get_scale().y});
    // The delays expect a tween running in parallel. With a duration of 0.5 the card reaches the
    // full offset at 0.17, settles at 76 percent of it by 0.29 and stays there until a home tween
    // runs.
    tween.tween_position(visual, _home_position + HIT_FEEDBACK_OFFSET, duration * 0.34)
        .set_curve(eng::EaseCurve::BACK)
        .set_ease_direction(eng::EaseDirection::OUT);
    tween.tween_position(visual, _home_position + HIT_FEEDBACK_OFFSET * 0.76, duration * 0.24)
        .set_delay(duration * 0.34)
        .set_curve(eng::EaseCurve::CUBIC)
        .set_ease_direction(eng::EaseDirection::OUT);
    if (tri == nullptr)
        return;
    const double step = duration / (2.0 * HIT_TRIANGLE_FLIPS);
    for (int i = 0; i < 2 * HIT_TRIANGLE_FLIPS; ++i) {
        // Even steps turn the width negative and odd steps turn it back, so the even number of
        // steps ends with the triangle unmirrored. With two flips over 0.4 there are four steps of
        // 0.1 each.
        const double sx = i % 2 == 0 ? -TRIANGLE_VISUAL_SCALE : TRIANGLE_VISUAL_SCALE;
        tween.tween_scale(tri, {sx, TRIANGLE_VISUAL_SCALE}, step)
            .set_delay(i * step)
            .set_curve(eng::EaseCurve::SINE)
            .set_ease_direction(eng::EaseDirection::IN_OUT);
    }
}

}  // namespace game
