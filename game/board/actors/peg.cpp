/*
 * Runs one peg slot: ball contacts become hits of the slot's item, and the sprite, tint, ambient
 * effect and collision shapes are kept in step with that item and the disabled flag. A contact
 * passes from the hit area's callback to the ball check, then to the knock, the item's own hit
 * code and a refresh. refresh() derives the look from the current state; setters call it only on
 * stage, and on_ready makes the first call. The knock moves only the visual container, so the slot
 * and its bodies stay put. Per-frame updates are switched on when a knock or an ambient effect
 * needs them.
 */
#include "game/board/actors/peg.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/stage.h"
#include "game/actions/board/board_feedback.h"
#include "game/board/actors/ball.h"
#include "game/board/actors/board_links.h"
#include "game/board/actors/flat_sprite.h"
#include "game/board/actors/item_picture.h"
#include "game/board/actors/peg_ambient_behavior_registry.h"
#include "game/board/actors/peg_ambient_vfx_node.h"
#include "game/board/actors/peg_field_controller.h"
#include "game/board/actors/peg_hit_effect_overlay.h"
#include "game/board/actors/physics_host.h"
#include "game/board/layout/peg_auto_layout.h"
#include "game/core/test_logger.h"
#include "game/fx/world/framework/peg_ambient_vfx.h"
#include "game/items/gameplay_board.h"
#include "game/items/hit_event.h"
#include "game/items/run_state.h"

namespace game {

namespace {

/// A text field of a content configuration; empty when it is missing or not text.
std::string text_field(const eng::Dictionary& config, const char* key) {
    const eng::Variant value = config.get(key);
    return value.is_string() ? value.as_string() : std::string();
}

}  // namespace

// The children are made here, not on entering the tree, so their ids are set before any setter or
// refresh looks them up. Both kinds of update start off, and an idle peg gets no per-frame call.
Peg::Peg(std::string name) : eng::Node(std::move(name)) {
    auto* visual = make_child<eng::Node>("VisualContainer");
    _visual_container = visual->id();
    _sprite = visual->make_child<FlatSprite>("Sprite")->id();
    _overlay = visual->make_child<PegHitEffectOverlay>()->id();
    set_update_enabled(false);
    set_physics_update_enabled(false);
}

// The node is looked up by id at each call instead of through a kept pointer; callers test the
// result for null before using it.
eng::Node* Peg::visual_container() const {
    return eng::object_cast<eng::Node>(_visual_container);
}
FlatSprite* Peg::sprite() const {
    return eng::object_cast<FlatSprite>(_sprite);
}
PegHitEffectOverlay* Peg::hit_effect_overlay() const {
    return eng::object_cast<PegHitEffectOverlay>(_overlay);
}
eng::Node* Peg::ambient_node() const {
    return eng::object_cast<eng::Node>(_ambient_node);
}

bool Peg::is_board_empty_slot() const {
    return !_peg_item || _peg_item->board_slot_empty;
}

const std::vector<int64_t>& Peg::layout_row_counts() const {
    // Asked by every neighbour rule on every hit: a slot of the board's own layout, the common
    // case, is told by its parent's class without the two casts the general lookup makes.
    const eng::Node* parent = get_parent();
    // Only the exact class matches, which is what makes the static_cast below valid; a class
    // derived from PegAutoLayout takes the general lookup. The null test must come first, since
    // typeid on a dereferenced null pointer throws.
    if (parent != nullptr && typeid(*parent) == typeid(PegAutoLayout)) {
        return static_cast<const PegAutoLayout*>(parent)->row_counts;
    }
    return PegAutoLayout::row_counts_of(this);
}

bool Peg::is_hidden_empty() const {
    // A slot with no item or a board-empty item is hidden in either state. An item marked
    // empty_peg is hidden only while the slot is disabled, so an enabled one still shows.
    const bool empty_catalogue = !_peg_item || _peg_item->empty_peg;
    return is_board_empty_slot() || (_disabled && empty_catalogue);
}

bool Peg::is_blocking() const {
    return !_disabled && _peg_item && !is_board_empty_slot();
}

void Peg::set_peg_item(std::shared_ptr<PegItem> item) {
    _peg_item = std::move(item);
    // Counts writes, not changes: putting the same item in again also moves the counter.
    ++_item_writes;
    if (is_in_stage()) {
        refresh();
    }
}

void Peg::set_hit_effect_enabled(bool enabled) {
    _hit_effect_enabled = enabled;
    if (is_in_stage()) {
        if (PegHitEffectOverlay* overlay = hit_effect_overlay())
            overlay->set_visible(enabled);
    }
}

void Peg::set_impact_animation_enabled(bool enabled) {
    _impact_animation_enabled = enabled;
    // Switching off in the middle of a knock puts the container back at once; otherwise it would
    // stay displaced, scaled and tinted until the recovery ended.
    if (!enabled && is_in_stage()) {
        _reset_knock_visual();
    }
}

void Peg::set_disabled(bool disabled) {
    _disabled = disabled;
    if (is_in_stage()) {
        refresh();
    }
}

void Peg::on_enter_tree() {
    const eng::ObjectId self = id();
    _solid.ensure(*this, {eng::PhysicsShape::circle(BODY_RADIUS)}, false);
    eng::BodyCallbacks callbacks;
    // The callback holds the peg's id rather than its address, so each call looks the peg up again
    // and does nothing if the lookup yields none.
    callbacks.on_body_entered = [self](eng::BodyId other) {
        if (auto* slot = eng::object_cast<Peg>(self))
            slot->handle_body_entered(other);
    };
    _hit_area.set_callbacks(std::move(callbacks));
    // With the default margin the radius is 15.3 + 3.0 = 18.3, so a ball reaches the hit area
    // slightly before the solid circle.
    _hit_area.ensure(*this, {eng::PhysicsShape::circle(BODY_RADIUS + hit_area_margin)}, true);
}

void Peg::sync_bodies() {
    _solid.sync_position(*this);
    _hit_area.sync_position(*this);
}

void Peg::on_ready() {
    // A slot that enters play without an item gets a default one. clear_slot() can still leave the
    // pointer null later, so the other methods keep testing it.
    if (!_peg_item) {
        _peg_item = std::make_shared<PegItem>();
        ++_item_writes;
    }
    refresh();
}

// ---- contacts ------------------------------------------------------------------------------

void Peg::handle_body_entered(eng::BodyId other) {
    eng::PhysicsWorld* w = _hit_area.world();
    if (w == nullptr) {
        return;
    }
    // A body whose node is not a Ball gives null here and is ignored.
    if (auto* ball = dynamic_cast<Ball*>(PhysicsHost::node_of(*w, other))) {
        handle_ball_contact(*ball);
    }
}

bool Peg::handle_ball_contact(Ball& ball) {
    // A ball generated by this very item does not count as a hit on it, and neither does any
    // contact with a disabled or empty slot.
    if (!_peg_item || !ball.item() || _disabled || ball.item()->is_generated_by(_peg_item.get()) ||
        !is_blocking()) {
        return false;
    }
    const eng::Vector2 offset = get_global_position() - ball.get_global_position();
    const double len = offset.length();
    // The unit vector points from ball to peg: a ball 4 px straight above gives offset (0, 4) and
    // direction (0, 1). Coinciding centres give a zero vector instead of a division by zero. Speed
    // is read here too, before listeners or the item's hit code run.
    const eng::Vector2 direction = len > 0.0 ? offset * (1.0 / len) : eng::Vector2();
    const double speed = ball.get_linear_velocity().length();

    impacted.emit();
    // The bump is added before the event and the log entry are built, so both are made from the
    // state after this contact.
    ball.add_bump();
    hit_count += 1.0;
    RunState* run = BoardLinks::run_state(_board);
    std::shared_ptr<HitEvent> event = HitEvent::make(&ball, this, true, run);

    TestLogger& logger = BoardLinks::test_logger(_board);
    // The entry's strings and dictionary are built only while logging is on, which spares ordinary
    // hits that work.
    if (logger.is_enabled()) {
        const std::shared_ptr<BallItem> ball_item = ball.item();
        eng::Dictionary data;
        data.set("ball", eng::Variant(TestLogger::ball_tag(true, ball_item ? ball_item->display_name : "",
                                                           ball.id().to_int())));
        data.set("peg", eng::Variant(TestLogger::peg_tag(true, _peg_item->display_name, _slot_index)));
        data.set("valid", eng::Variant(true));
        data.set("bumps_fire", eng::Variant(ball.bumps_this_fire()));
        data.set("bumps_round", eng::Variant(run ? run->bumps_this_round : int64_t(0)));
        logger.event("peg_hit", data);
    }
    knock_peg(direction, speed);
    valid_hit.emit();
    // The local pointer keeps the item alive through on_hit(), which receives this peg and may
    // lead to its item being replaced. The use count goes up first, so the item sees a number that
    // includes this hit. refresh() then reads the slot's item afresh.
    std::shared_ptr<PegItem> item = _peg_item;
    item->times_used += 1;
    item->on_hit(this, &ball, event);
    refresh();
    return true;
}

// ---- knock ---------------------------------------------------------------------------------

void Peg::knock_peg(eng::Vector2 direction, double speed) {
    // This switch also holds back the hit effect and the shield effect below, not just the motion.
    if (!_impact_animation_enabled) {
        return;
    }
    const PegImpactAnimationConfig config = PegImpactAnimationConfig::from_dictionary(
        _peg_item ? _peg_item->impact_animation_config.get() : nullptr);
    PegFieldController* field = BoardLinks::pegs(_board);
    BoardFeedback* feedback = BoardLinks::feedback(_board);
    if (_peg_item && _peg_item->hit_vfx_config && field != nullptr) {
        field->play_peg_hit_vfx(_peg_item->hit_vfx_config, get_global_position(), direction, speed);
    }
    if (_peg_item && _peg_item->has_imperishable_charges() && feedback != nullptr) {
        eng::Dictionary params;
        params.set("scale", eng::Variant(0.7));
        params.set("color", eng::Variant(eng::Color(0.2f, 0.75f, 1.0f, 0.55f)));
        feedback->emit_vfx("imperishable_shield", get_global_position(), params, false);
    }
    // A style of NONE drops the motion, flash and overlay, but the effects above have already been
    // started.
    if (config.style == PegImpactAnimationConfig::Style::NONE) {
        return;
    }
    eng::Node* visual = visual_container();
    if (visual == nullptr) {
        return;
    }
    // The push is the distance the ball covers in one physics step, held within the configured
    // limits: with a step of 1/60 s, 600 px/s would give 10 px before clamping. std::clamp
    // requires min_distance to be no greater than max_distance.
    const double distance =
        std::clamp(speed * eng::PhysicsWorld::FIXED_STEP, config.min_distance, config.max_distance);
    // The position is set, not added to, so a second hit during a knock starts over from its own
    // offset instead of pushing the peg further away.
    visual->set_position(direction * distance);
    // The larger part of the direction picks the scale: (0.6, 0.8) takes the vertical one, while
    // equal parts take the horizontal one.
    visual->set_scale(std::abs(direction.y) > std::abs(direction.x) ? config.vertical_hit_scale
                                                                    : config.horizontal_hit_scale);
    visual->set_tint(config.flash_color);
    _recover_speed = config.recover_speed;
    if (_hit_effect_enabled) {
        if (PegHitEffectOverlay* overlay = hit_effect_overlay())
            overlay->play_hit(direction);
    }
    _knock_active = true;
    set_update_enabled(true);
}

void Peg::_reset_knock_visual() {
    if (eng::Node* visual = visual_container()) {
        visual->set_position({});
        visual->set_scale({1.0, 1.0});
        visual->set_tint(eng::Color(1.0f, 1.0f, 1.0f, 1.0f));
    }
    // The flag has to be cleared before _update_process() reads it, or updates would stay on with
    // no knock left to play.
    _knock_active = false;
    _update_process();
}

void Peg::_update_process() {
    // An ambient effect needs frames of its own, so the end of a knock must not simply switch
    // updates off.
    const bool ambient = _peg_item && _peg_item->ambient_vfx_config;
    set_update_enabled(_knock_active || ambient);
}

void Peg::update(double delta) {
    if (eng::Node* ambient = ambient_node(); ambient != nullptr && _peg_item) {
        _ambient_elapsed += delta;
        // An effect node from a scene need not implement PegAmbientVfx; one that does not is left
        // to itself.
        if (auto* vfx = dynamic_cast<PegAmbientVfx*>(ambient)) {
            vfx->update_vfx(_ambient_elapsed, _base_sprite_scale, _peg_item);
        }
    }
    if (_knock_active) {
        eng::Node* visual = visual_container();
        if (visual == nullptr) {
            return;
        }
        // The share of the remaining way covered this frame: at 1/60 s and speed 18, w is 0.3, so
        // a 10 px offset becomes 7, then 4.9. The clamp stops a long frame from overshooting: 0.1
        // s would give 1.8 and is cut to 1, which lands at rest.
        const double w = std::clamp(delta * _recover_speed, 0.0, 1.0);
        const eng::Vector2 p = visual->get_position();
        const eng::Vector2 s = visual->get_scale();
        const eng::Color c = visual->get_tint();
        visual->set_position(p + (eng::Vector2() - p) * w);
        visual->set_scale(s + (eng::Vector2(1.0, 1.0) - s) * w);
        const auto mix = [w](float a, float b) { return static_cast<float>(a + (b - a) * w); };
        visual->set_tint(eng::Color(mix(c.r, 1.0f), mix(c.g, 1.0f), mix(c.b, 1.0f), mix(c.a, 1.0f)));
        const eng::Vector2 np = visual->get_position();
        // The threshold is compared with a squared length, so 0.01 means 0.1 px. Position alone
        // decides the end, and scale and tint then snap to rest. A knock with a zero direction
        // therefore ends on its first update.
        if (np.x * np.x + np.y * np.y <= IMPACT_SETTLE_THRESHOLD) {
            _reset_knock_visual();
        }
    }
}

// ---- refresh -------------------------------------------------------------------------------

void Peg::refresh() {
    const bool hidden_empty = is_hidden_empty();
    // A texture supplied by the item at run time takes precedence over its ordinary picture.
    eng::TextureRef next = _peg_item ? _peg_item->get_runtime_peg_texture() : nullptr;
    if (!next && _peg_item) {
        // No rule substitutes one: the peg's own picture, the same its icons show.
        next = ItemPicture::peg(*_peg_item);
    }
    FlatSprite* sprite_node = sprite();
    // The flag forces the first pass through even when there is no texture, as the base scale must
    // still be set. After that an unchanged texture asks for no redraw.
    if (sprite_node != nullptr && (!_texture_applied || sprite_node->texture != next)) {
        _texture_applied = true;
        sprite_node->set_texture(next);
        if (next) {
            // Any texture comes out with its longer side at 38.25 units: 64 px at 0.59765625, or
            // 128 px at half that scale.
            _base_sprite_scale =
                REFERENCE_SPRITE_SCALE * REFERENCE_TEXTURE_SIZE / std::max(next->width(), next->height());
        } else {
            _base_sprite_scale = REFERENCE_SPRITE_SCALE;
        }
        sprite_node->set_scale({_base_sprite_scale, _base_sprite_scale});
    }
    if (sprite_node != nullptr) {
        sprite_node->set_visible(!hidden_empty && next != nullptr);
    }
    if (_peg_item) {
        _peg_item->sync_health_state();
        _peg_item->global_peg_position = get_global_position();
        _peg_item->board = _board;
    }
    // The tint is written only when one of the two states changes. It sits on the peg itself,
    // apart from the knock's flash on the container, so neither overwrites the other. Hidden wins
    // over disabled: alpha is 0 for a hidden slot, 0.35 for a disabled one that still shows.
    if (_disabled != _applied_disabled || hidden_empty != _applied_hidden_empty) {
        const float alpha = hidden_empty ? 0.0f : (_disabled ? 0.35f : 1.0f);
        set_tint(eng::Color(1.0f, 1.0f, 1.0f, alpha));
        _applied_disabled = _disabled;
        _applied_hidden_empty = hidden_empty;
    }
    if (PegHitEffectOverlay* overlay = hit_effect_overlay()) {
        overlay->set_visible(_hit_effect_enabled);
    }
    // Both conditions come out the same, because a missing item counts as an empty slot; the body
    // and the hit area switch together.
    _solid.set_shapes_disabled(_disabled || !is_blocking());
    _hit_area.set_shapes_disabled(_disabled || is_board_empty_slot());
    // This comes last: it uses the base scale worked out above and may override the sprite's
    // visibility.
    _refresh_ambient(hidden_empty, next);
}

void Peg::_refresh_ambient(bool hidden_empty, const eng::TextureRef& texture) {
    FlatSprite* sprite_node = sprite();
    const bool sprite_default = !hidden_empty && texture != nullptr;
    const std::shared_ptr<const eng::Dictionary> config = _peg_item ? _peg_item->ambient_vfx_config : nullptr;
    eng::Node* visual = visual_container();
    if (!config) {
        if (eng::Node* old = ambient_node()) {
            old->free_later();
        }
        _ambient_node = {};
        _ambient_config = nullptr;
        _ambient_config_hold.reset();
        if (sprite_node)
            sprite_node->set_visible(sprite_default);
        // A running knock keeps its updates; its reset turns them off when it ends.
        if (!_knock_active)
            set_update_enabled(false);
        return;
    }
    const std::string node_name = config->get("node_name", eng::Variant("AmbientPegVfx")).as_string();
    eng::Node* current = ambient_node();
    // Configurations are compared by address, so an equal dictionary in another object also
    // rebuilds the node. An unchanged one keeps its node and elapsed time through the refresh
    // after each hit.
    const bool needs_new =
        current == nullptr || _ambient_config != config.get() || current->get_name() != node_name;
    if (needs_new && visual != nullptr) {
        if (current != nullptr) {
            current->free_later();
            _ambient_node = {};
        }
        std::unique_ptr<eng::Node> made;
        const std::string scene = text_field(*config, "vfx_scene");
        const std::string script = text_field(*config, "vfx_script");
        // A scene name takes precedence: the script is tried only when no scene is named, not when
        // a scene yields nothing.
        if (!scene.empty() && get_stage() != nullptr) {
            made = get_stage()->scenes().instantiate(scene);
        } else if (scene.empty() && !script.empty()) {
            if (auto behavior = PegAmbientBehaviorRegistry::instance().make(script, *config)) {
                made = std::make_unique<PegAmbientVfxNode>(node_name, std::move(behavior));
            }
        }
        if (!made) {
            std::string path = text_field(*config, "resource_path");
            if (path.empty())
                path = !scene.empty() ? scene : script;
            eng::Log::warning("Peg", "ambient effect config yields no 2D node: " + path);
            // The peg's own picture stays in view even if the configuration asks to hide it, as
            // there is no effect to replace it.
            if (sprite_node)
                sprite_node->set_visible(sprite_default);
            return;
        }
        made->set_name(node_name);
        eng::Node* added = visual->add_child(std::move(made));
        // Index 0 places the effect ahead of the sprite among the container's children; this is
        // the default when the key is missing.
        if (config->get("add_behind_sprite", eng::Variant(true)).as_bool()) {
            visual->move_child(added, 0);
        }
        _ambient_node = added->id();
        _ambient_config = config.get();
        // Sharing ownership keeps the dictionary alive, so its address cannot be reused by a new
        // one and mistaken for the same configuration.
        _ambient_config_hold = config;
        _ambient_elapsed = 0.0;
        if (auto* vfx = dynamic_cast<PegAmbientVfx*>(added)) {
            // A first update at time 0 gives the effect its scale and item before the next frame's
            // update.
            vfx->update_vfx(0.0, _base_sprite_scale, _peg_item);
        }
    }
    const bool hide_sprite = config->get("hide_sprite", eng::Variant(false)).as_bool();
    if (sprite_node)
        sprite_node->set_visible(!hide_sprite && sprite_default);
    set_update_enabled(true);
}

void Peg::reset_for_round() {
    hit_count = 0.0;
    // Written directly rather than through set_disabled(), so the whole reset costs one refresh.
    _disabled = false;
    _reset_knock_visual();
    refresh();
}

void Peg::clear_slot() {
    _peg_item.reset();
    ++_item_writes;
    hit_count = 0.0;
    // With no item the refresh hides the slot and switches both shapes off. reset_for_round()
    // alone does not bring it back, since a slot without an item still counts as empty.
    _disabled = true;
    _reset_knock_visual();
    refresh();
}

}  // namespace game
