#pragma once

#include <memory>
#include <string>

#include "engine/core/dictionary.h"
#include "engine/core/math.h"
#include "engine/render/texture.h"
#include "game/items/item.h"

namespace game {

class BallActor;
class GameplayBoard;
class HitEvent;
class PegActor;
class PegDestroyEvent;

/// A peg for a board slot; a freshly made one ("Empty", "peg.empty") is what a slot without a
/// placed peg holds. Adds health (mirrored into the stat "health"), its look and effect
/// configurations, and the hit and texture hooks. A peg has no "score" stat.
class PegItem : public Item {
public:
    PegItem();

    // ---- Authored ----
    double health = 1.0;
    /// Used when no rule supplies a texture; null until the catalogue gives the default picture.
    eng::TextureRef peg_texture;
    /// Content configurations, shared between clones; null means the board's default (the
    /// soft-jelly knock for the impact).
    std::shared_ptr<const eng::Dictionary> impact_animation_config;
    std::shared_ptr<const eng::Dictionary> ambient_vfx_config;
    std::shared_ptr<const eng::Dictionary> hit_vfx_config;
    std::shared_ptr<const eng::Dictionary> destroy_vfx_config;
    /// Stands for an empty board slot.
    bool board_slot_empty = false;
    /// The plain empty peg a bare slot holds (a fresh PegItem is one): hidden while disabled.
    bool empty_peg = true;

    // ---- Runtime ----
    /// The highest health the peg has had.
    double max_health = 1.0;
    /// Set by `sync_health_state`.
    bool has_health = false;
    /// Set by the peg actor on every refresh.
    eng::Vector2 global_peg_position;
    /// The current play screen, set and cleared by the peg actor; not owning.
    GameplayBoard* board = nullptr;
    /// A temporary transform for this round.
    bool temp = false;

    /// True when `has_health` is set or `health` or `max_health` is above 1.
    bool uses_health() const;
    /// For a peg that uses health: sets `has_health` and raises `max_health` to `health`.
    void sync_health_state();
    /// The first texture a rule answers (each asked with its state slot), else `peg_texture`.
    eng::TextureRef get_runtime_peg_texture();
    /// Asks the board's action runtime to resolve the hit's score; nothing without one.
    void on_hit(PegActor* peg, BallActor* ball, std::shared_ptr<HitEvent> hit);
    /// Receives every destroy event of this peg; no effect.
    virtual void on_destroy_event(const PegDestroyEvent& event) {}

    /// Refused (null) for "score".
    StatModifierRef add_stat_flat(const std::string& stat, double amount, const std::string& key,
                                  const std::string& duration = StatDuration::RUN,
                                  const Item* source_item = nullptr, int64_t rule_index = -1) override;
    StatModifierRef multiply_stat(const std::string& stat, double factor, const std::string& key,
                                  const std::string& duration = StatDuration::RUN,
                                  const Item* source_item = nullptr, int64_t rule_index = -1) override;
    StatModifierRef set_stat_modifier_value(const std::string& stat, const std::string& operation,
                                            double value, const std::string& key,
                                            const std::string& duration = StatDuration::RUN,
                                            const Item* source_item = nullptr,
                                            int64_t rule_index = -1) override;

protected:
    PegItem(const PegItem&) = default;
    std::shared_ptr<Item> _duplicate() const override;
    void _sync_base_stats_to_block(StatBlock& block) override;
    bool _fields_as_synced() const override {
        return _item_fields_as_synced() && _field_as_synced(KIND_FIELD_SLOT, health);
    }
    void _reset_runtime_fields() override;
    void _copy_runtime_fields(const Item& source) override;
};

using PegItemRef = std::shared_ptr<PegItem>;

}  // namespace game
