#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/object_id.h"
#include "engine/core/signal.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"
#include "game/board/actors/peg_impact_animation_config.h"
#include "game/board/actors/static_actor_body.h"
#include "game/items/peg_actor.h"
#include "game/items/peg_item.h"

namespace game {

class Ball;
class FlatSprite;
class GameplayBoard;
class PegHitEffectOverlay;

/// One slot of the board's peg field: a solid circle that balls bounce off and a slightly larger
/// hit area that turns each accepted ball contact into a hit of the slot's PegItem. The board has
/// one per slot, all children of its peg container in slot order; a slot never leaves the board,
/// only its item, look and collisions change (driven by PegFieldController).
///
/// Children: "VisualContainer" (the knock moves, scales and tints only this) holding "Sprite",
/// "HitEffectOverlay" and, when the item names one, the ambient effect node.
class Peg : public eng::Node, public PegActor {
public:
    static constexpr double REFERENCE_TEXTURE_SIZE = 64.0;
    static constexpr double REFERENCE_SPRITE_SCALE = 0.59765625;
    static constexpr double IMPACT_SETTLE_THRESHOLD = 0.01;
    /// The solid circle; the aim guide and the row builder's preview use the same radius.
    static constexpr double BODY_RADIUS = 15.3;
    /// How far the hit area reaches beyond the body when the board config says nothing.
    static constexpr double DEFAULT_HIT_AREA_MARGIN = 3.0;

    explicit Peg(std::string name = "Peg");

    // ---- PegActor --------------------------------------------------------------------------------
    std::shared_ptr<PegItem> peg_item() const override { return _peg_item; }
    const PegItem* peg_item_ptr() const override { return _peg_item.get(); }
    int64_t slot_index() const override { return _slot_index; }
    eng::Vector2 get_global_position() const override { return Node::get_global_position(); }
    /// No item, or the item stands for an empty slot.
    bool is_board_empty_slot() const override;
    const std::vector<int64_t>& layout_row_counts() const override;

    // ---- settings and state -----------------------------------------------------------------
    /// Only read when the body is made.
    double hit_area_margin = DEFAULT_HIT_AREA_MARGIN;
    void set_slot_index(int64_t index) {
        _slot_index = index;
        note_slot_index_written();
    }
    /// Writing it refreshes once on screen.
    void set_peg_item(std::shared_ptr<PegItem> item);
    /// Puts the item in without the refresh that `set_peg_item` does.
    void put_peg_item(std::shared_ptr<PegItem> item) {
        _peg_item = std::move(item);
        ++_item_writes;
    }
    /// Moves on whenever any peg is given another item or none: while it stays the same, a peg
    /// holds the item it was last seen with, and nobody need ask each peg again.
    static uint64_t item_writes() { return _item_writes; }
    bool hit_effect_enabled() const { return _hit_effect_enabled; }
    void set_hit_effect_enabled(bool enabled);
    bool impact_animation_enabled() const { return _impact_animation_enabled; }
    void set_impact_animation_enabled(bool enabled);
    bool disabled() const { return _disabled; }
    bool is_disabled() const override { return _disabled; }
    void set_disabled(bool disabled);
    /// Not owning; written by the peg field controller.
    void set_board(GameplayBoard* board) { _board = board; }
    GameplayBoard* board() const { return _board; }
    double hit_count = 0.0;

    /// Blocking: enabled, with an item that is not board-empty.
    bool is_blocking() const;
    bool is_hidden_empty() const;
    bool is_knock_active() const { return _knock_active; }
    double base_sprite_scale() const { return _base_sprite_scale; }

    // ---- operations -------------------------------------------------------------------------
    void refresh();
    void reset_for_round();
    void clear_slot();
    /// The knock of one hit: `direction` a unit vector from the ball to the slot, `speed` px/s.
    void knock_peg(eng::Vector2 direction, double speed);
    /// Contact handling for a body entering the hit area (the world calls it after its step).
    void handle_body_entered(eng::BodyId other);
    /// The same for a ball known directly; returns true when the contact was accepted.
    bool handle_ball_contact(Ball& ball);

    /// Puts both shapes where the node now is; call after moving a slot that is in the tree.
    void sync_bodies();
    eng::BodyId body() const { return _solid.id(); }
    eng::BodyId hit_area() const { return _hit_area.id(); }
    bool body_shape_enabled() const { return !_solid.shapes_disabled(); }
    bool hit_area_enabled() const { return !_hit_area.shapes_disabled(); }

    eng::Node* visual_container() const;
    FlatSprite* sprite() const;
    PegHitEffectOverlay* hit_effect_overlay() const;
    eng::Node* ambient_node() const;

    /// Once per accepted contact, before the hit is scored.
    eng::Signal<> impacted;
    /// After the knock of every accepted contact.
    eng::Signal<> valid_hit;

    void update(double delta) override;

protected:
    void on_enter_tree() override;
    void on_ready() override;

private:
    void _reset_knock_visual();
    void _refresh_ambient(bool hidden_empty, const eng::TextureRef& texture);
    void _update_process();

    std::shared_ptr<PegItem> _peg_item;
    inline static uint64_t _item_writes = 1;
    int64_t _slot_index = 0;
    bool _hit_effect_enabled = false;
    bool _impact_animation_enabled = true;
    bool _disabled = false;
    GameplayBoard* _board = nullptr;

    double _recover_speed = 18.0;
    bool _knock_active = false;
    double _ambient_elapsed = 0.0;
    double _base_sprite_scale = 1.0;
    eng::ObjectId _ambient_node;
    const eng::Dictionary* _ambient_config = nullptr;
    std::shared_ptr<const eng::Dictionary> _ambient_config_hold;
    bool _applied_disabled = false;
    bool _applied_hidden_empty = false;
    bool _texture_applied = false;

    eng::ObjectId _visual_container;
    eng::ObjectId _sprite;
    eng::ObjectId _overlay;
    StaticActorBody _solid;
    StaticActorBody _hit_area;
};

}  // namespace game
