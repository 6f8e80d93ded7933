#pragma once

namespace game {

/// The stat ids, stored as text in stat blocks, modifiers and saves.
class StatId {
public:
    StatId() = delete;

    static constexpr const char* SCORE = "score";
    static constexpr const char* MULTIPLIER = "multiplier";
    static constexpr const char* DAMAGE = "damage";
    static constexpr const char* HEALTH = "health";
    static constexpr const char* SHOP_COST = "shop_cost";
    /// Modifiers of the purchase price apply over the effective shop cost.
    static constexpr const char* SHOP_PURCHASE_COST = "shop_purchase_cost";
    static constexpr const char* UPGRADE_COST = "upgrade_cost";
    static constexpr const char* BUCKET_SCORE = "bucket_score";
    static constexpr const char* BUCKET_CASH = "bucket_cash";
    static constexpr const char* HIT_SCORE_MULTIPLIER = "hit_score_multiplier";
    /// A rule value key only: no item stat is read under it.
    static constexpr const char* X_EFFECT = "x_effect";
    static constexpr const char* HIT_SCORE_LAYERS = "hit_score_layers";
    static constexpr const char* SPEED_SCORE_LAYERS = "speed_score_layers";
};

}  // namespace game
