#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/dictionary.h"
#include "engine/core/math.h"
#include "engine/render/texture.h"
#include "game/items/actor_link.h"
#include "game/items/ball_actor.h"
#include "game/items/item.h"

namespace game {

class GameplayBoard;
class HitEvent;
class PegActor;

/// A ball the player launches (or a temporary ball spawned during play). Adds its damage and
/// score (mirrored into the stats "damage" and "score"), its look, its regeneration refires
/// (at most MAX_REGENERATION_REFIRES used a round) and the hooks of a ball put into play.
class BallItem : public Item {
public:
    enum class TrailPreset {
        NONE = 0,
        COMET = 1,
        METEOR = 2,
        SOLAR_FLARE = 3,
        LASER = 4,
        PASSIVE = 5,
        SPACE_DEBRIS = 6,
        STANDARD = 7,
    };

    /// What the ball does to its surroundings each time it touches something.
    enum class ContactEffect {
        NONE = 0,
        /// A burst of slime droplets where it touched.
        SLIME_SPLASH = 1,
        /// A white ring spreading from the ball when it hits hard enough.
        SHOCKWAVE_RING = 2,
    };

    /// The definition texts of the presets ("comet", "space_debris" ...); NONE for "" and for a
    /// text no preset has.
    static TrailPreset trail_preset_from_text(std::string_view text);
    static ContactEffect contact_effect_from_text(std::string_view text);

    /// The most regeneration refires one ball may use in one round.
    static constexpr int64_t MAX_REGENERATION_REFIRES = 99;

    BallItem();

    // ---- Authored ----
    double damage = 1.0;
    double score_value = 0.0;
    bool hide_border = false;
    bool is_3d = false;
    /// Spawned during play and not owned by the run: never joins the discard pile.
    bool temp = false;
    bool can_be_copied = true;
    /// Destroys whose source is a peg skip this ball.
    bool immune_to_peg_destroy = false;
    /// When false the ball's bucket landings are not scored.
    bool bucket_score_enabled = true;
    /// Scales the chance of copy and split rules.
    double effect_chance_scale = 1.0;
    /// Factor on the score of a temporary ball.
    double temp_score_multiplier = 1.0;
    /// Null until the catalogue gives the standard ball picture.
    eng::TextureRef ball_texture;
    TrailPreset trail_preset = TrailPreset::NONE;
    ContactEffect contact_effect = ContactEffect::NONE;
    /// Squishes further on impact than other balls.
    bool springy_squish = false;
    /// Draws a guide line to the marked bucket while in play.
    bool marked_bucket_guide = false;
    /// Teleports leave this ball where it is.
    bool teleport_immune = false;

    // ---- Runtime ----
    bool destroyed = false;
    /// The actor carrying this item now (reads as none once the actor is gone).
    ActorLink<BallActor> active_ball;
    int64_t pending_regeneration_refires = 0;
    int64_t regeneration_refires_this_round = 0;
    /// For a split-off temporary ball: the owned ball whose landing it settles for.
    std::string split_settlement_source_ball_id;
    std::string generated_source_item_id;
    std::string generated_source_catalog_id;

    /// The ball was taken from the pool and set up; stores the actor and resets crit tracking.
    void on_roll(BallActor* ball);
    /// The drop velocity was applied and no drop-velocity rule took the drop; stores the actor again.
    void on_roll_after_drop_velocity(BallActor* ball);
    /// The first rule answer whose "has_feedback" is true, else {"has_feedback": false}.
    eng::Dictionary prepare_pre_drop_feedback(GameplayBoard* board, eng::Vector2 canvas_position);

    void mark_generated_by(const Item* source);
    /// True when the stored generator id equals the source's id.
    bool is_generated_by(const Item* source) const;

    /// Effective "damage" with the registry of the ball's board (none without ball or board).
    double get_peg_hit_damage(PegActor* peg, BallActor* ball, const HitEvent* hit);
    /// Effective "damage", `damage` as default.
    double get_damage_value(const StatModifierRegistry* registry = nullptr);

    /// Adds up to the round's room (99 minus the used count); returns the pending count.
    int64_t add_regeneration_refires(int64_t count);
    /// Counts a use of a refire granted in the same action; false once 99 were used this round.
    bool record_regeneration_refire();
    /// Spends a pending refire; false when none is pending or 99 were used this round.
    bool consume_regeneration_refire();
    /// Resets the refires used this round; pending refires stay.
    void on_round_start() override;

    /// True when a sync of this ball's fields into its block now would write, field by field, what
    /// the last sync wrote: the kind's own answer, for writers that grow a ball's block directly
    /// (the board's kept stat writes, ModifyValueCommandHandler).
    bool fields_as_synced() const { return BallItem::_fields_as_synced(); }

    void begin_peg_hit_crit_tracking() { _crit_count_last_peg_hit = 0; }
    bool has_crit_last_peg_hit() const { return _crit_count_last_peg_hit > 0; }

protected:
    BallItem(const BallItem&) = default;
    std::shared_ptr<Item> _duplicate() const override;
    void _sync_base_stats_to_block(StatBlock& block) override;
    bool _fields_as_synced() const override {
        return _item_fields_as_synced() && _field_as_synced(KIND_FIELD_SLOT, score_value) &&
               _field_as_synced(KIND_FIELD_SLOT + 1, damage);
    }
    void _reset_runtime_fields() override;
    void _copy_runtime_fields(const Item& source) override;

private:
    int64_t _crit_count_last_peg_hit = 0;
};

using BallItemRef = std::shared_ptr<BallItem>;

}  // namespace game
