/*
 * Gives the ball kind of item its defaults, its mirrored stats, its in-play state and its budget
 * of refires. Damage is read through the stat system, with the plain field as the default and the
 * registry of the ball's board as the source of modifiers. Refires run through two counters:
 * add_regeneration_refires raises the pending one within the round's room, while consuming or
 * recording a refire raises the used one. A new round clears only the used counter, so unspent
 * refires carry over.
 */
#include "game/items/ball_item.h"

#include <algorithm>
#include <utility>

#include "game/items/gameplay_board.h"
#include "game/items/item_rule.h"
#include "game/items/rules/pre_drop_feedback_source.h"
#include "game/items/stat_block.h"
#include "game/items/stat_id.h"

namespace game {

BallItem::BallItem() {
    item_type = ItemType::Type::BALL;
    display_name = "Standard Ball";
    shop_cost = 1.0;
}

BallItem::TrailPreset BallItem::trail_preset_from_text(std::string_view text) {
    static constexpr std::pair<std::string_view, TrailPreset> NAMES[] = {
        {"comet", TrailPreset::COMET},
        {"meteor", TrailPreset::METEOR},
        {"solar_flare", TrailPreset::SOLAR_FLARE},
        {"laser", TrailPreset::LASER},
        {"passive", TrailPreset::PASSIVE},
        {"space_debris", TrailPreset::SPACE_DEBRIS},
        {"standard", TrailPreset::STANDARD},
    };
    // The match is exact and case-sensitive: "Comet" finds no entry and falls through to NONE.
    for (const auto& [name, preset] : NAMES) {
        if (name == text) {
            return preset;
        }
    }
    return TrailPreset::NONE;
}

BallItem::ContactEffect BallItem::contact_effect_from_text(std::string_view text) {
    if (text == "slime_splash") {
        return ContactEffect::SLIME_SPLASH;
    }
    if (text == "shockwave_ring") {
        return ContactEffect::SHOCKWAVE_RING;
    }
    return ContactEffect::NONE;
}

std::shared_ptr<Item> BallItem::_duplicate() const {
    // The copy constructor is protected, so std::make_shared could not call it; a member of the
    // class can, through new.
    return std::shared_ptr<Item>(new BallItem(*this));
}

void BallItem::_sync_base_stats_to_block(StatBlock& block) {
    _sync_item_fields(block);
    // _fields_as_synced compares the same two slots, score first and damage second. Changing the
    // order or adding a field here needs the same change there.
    _sync_field(block, KIND_FIELD_SLOT, StatKey::SCORE, score_value);
    _sync_field(block, KIND_FIELD_SLOT + 1, StatKey::DAMAGE, damage);
}

void BallItem::_reset_runtime_fields() {
    Item::_reset_runtime_fields();
    destroyed = false;
    active_ball.reset();
    pending_regeneration_refires = 0;
    regeneration_refires_this_round = 0;
    split_settlement_source_ball_id.clear();
    generated_source_item_id.clear();
    generated_source_catalog_id.clear();
    _crit_count_last_peg_hit = 0;
}

// Carries over the destroyed flag and both refire counters only. The actor link, split source,
// generator ids and crit count of this ball stay as they were.
void BallItem::_copy_runtime_fields(const Item& source) {
    // The cast is unchecked, so the source must be a BallItem.
    const auto& ball = static_cast<const BallItem&>(source);
    destroyed = ball.destroyed;
    pending_regeneration_refires = ball.pending_regeneration_refires;
    regeneration_refires_this_round = ball.regeneration_refires_this_round;
}

void BallItem::on_roll(BallActor* ball) {
    active_ball = ball;
    _crit_count_last_peg_hit = 0;
}

void BallItem::on_roll_after_drop_velocity(BallActor* ball) {
    active_ball = ball;
}

eng::Dictionary BallItem::prepare_pre_drop_feedback(GameplayBoard* board, eng::Vector2 canvas_position) {
    for (size_t i = 0; i < rules.size(); ++i) {
        // A null rule or one without the interface is skipped, but it still counts in the index
        // passed on, which is the position in `rules`.
        auto* source = dynamic_cast<PreDropFeedbackSource*>(rules[i].get());
        if (source == nullptr) {
            continue;
        }
        eng::Dictionary answer =
            source->prepare_pre_drop_feedback(*this, static_cast<int64_t>(i), board, canvas_position);
        if (answer.get("has_feedback", false).as_bool()) {
            return answer;
        }
    }
    return eng::Dictionary{{"has_feedback", false}};
}

// A null source wipes both ids, after which is_generated_by is false for every source.
void BallItem::mark_generated_by(const Item* source) {
    if (source == nullptr) {
        generated_source_item_id.clear();
        generated_source_catalog_id.clear();
        return;
    }
    generated_source_item_id = source->id();
    generated_source_catalog_id = source->catalog_id;
}

bool BallItem::is_generated_by(const Item* source) const {
    // The empty check keeps an unmarked ball from matching a source whose own id is empty.
    return source != nullptr && !generated_source_item_id.empty() && generated_source_item_id == source->id();
}

double BallItem::get_peg_hit_damage(PegActor* peg, BallActor* ball, const HitEvent* hit) {
    const StatModifierRegistry* registry = nullptr;
    if (ball != nullptr) {
        if (GameplayBoard* board = ball->board()) {
            registry = board->get_stat_modifier_registry();
        }
    }
    return get_damage_value(registry);
}

double BallItem::get_damage_value(const StatModifierRegistry* registry) {
    return get_stat_value(StatKey::DAMAGE, registry, damage);
}

int64_t BallItem::add_regeneration_refires(int64_t count) {
    // A count of zero or less returns before the cap is applied, so the pending count is left
    // untouched.
    if (count <= 0) {
        return pending_regeneration_refires;
    }
    // With 95 used the room is 4: pending 1 and count 10 give min(4, 1 + 4) = 4. A pending count
    // above the room is cut down to it, since uses recorded directly shrink the room without
    // lowering the pending count.
    const int64_t room = std::max<int64_t>(0, MAX_REGENERATION_REFIRES - regeneration_refires_this_round);
    // Same as min(room, pending + count), without overflowing on absurd counts.
    pending_regeneration_refires = pending_regeneration_refires >= room
                                       ? room
                                       : std::min(room, pending_regeneration_refires + std::min(count, room));
    return pending_regeneration_refires;
}

bool BallItem::record_regeneration_refire() {
    if (regeneration_refires_this_round >= MAX_REGENERATION_REFIRES) {
        return false;
    }
    ++regeneration_refires_this_round;
    return true;
}

bool BallItem::consume_regeneration_refire() {
    // Both limits are checked before anything changes, so a refire refused by the cap stays
    // pending and the record call below cannot fail.
    if (pending_regeneration_refires <= 0 || regeneration_refires_this_round >= MAX_REGENERATION_REFIRES) {
        return false;
    }
    --pending_regeneration_refires;
    return record_regeneration_refire();
}

void BallItem::on_round_start() {
    regeneration_refires_this_round = 0;
}

}  // namespace game
