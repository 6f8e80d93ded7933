#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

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

/// The stats the game itself reads, as a small number: stat blocks and the registry file their
/// base values and modifiers under it, so a read on the hit path compares no text. Text stays the
/// public name (saves, rules, modifiers); any other name is OTHER and is still found by its text.
enum class StatKey : uint8_t {
    SCORE,
    MULTIPLIER,
    DAMAGE,
    HEALTH,
    SHOP_COST,
    SHOP_PURCHASE_COST,
    UPGRADE_COST,
    BUCKET_SCORE,
    BUCKET_CASH,
    HIT_SCORE_MULTIPLIER,
    HIT_SCORE_LAYERS,
    SPEED_SCORE_LAYERS,
    /// A name outside the list above; compared by its text.
    OTHER,
    COUNT,
};

inline constexpr size_t STAT_KEY_COUNT = static_cast<size_t>(StatKey::COUNT);

/// The name of a listed key ("" for OTHER).
constexpr std::string_view stat_key_name(StatKey key) {
    switch (key) {
        case StatKey::SCORE:
            return StatId::SCORE;
        case StatKey::MULTIPLIER:
            return StatId::MULTIPLIER;
        case StatKey::DAMAGE:
            return StatId::DAMAGE;
        case StatKey::HEALTH:
            return StatId::HEALTH;
        case StatKey::SHOP_COST:
            return StatId::SHOP_COST;
        case StatKey::SHOP_PURCHASE_COST:
            return StatId::SHOP_PURCHASE_COST;
        case StatKey::UPGRADE_COST:
            return StatId::UPGRADE_COST;
        case StatKey::BUCKET_SCORE:
            return StatId::BUCKET_SCORE;
        case StatKey::BUCKET_CASH:
            return StatId::BUCKET_CASH;
        case StatKey::HIT_SCORE_MULTIPLIER:
            return StatId::HIT_SCORE_MULTIPLIER;
        case StatKey::HIT_SCORE_LAYERS:
            return StatId::HIT_SCORE_LAYERS;
        case StatKey::SPEED_SCORE_LAYERS:
            return StatId::SPEED_SCORE_LAYERS;
        case StatKey::OTHER:
        case StatKey::COUNT:
            break;
    }
    return {};
}

/// The key of a stat name; OTHER for a name outside the list. The length picks the one or two
/// names worth comparing, so most reads settle it with a single compare.
constexpr StatKey stat_key_of(std::string_view stat) {
    const auto is = [&](StatKey key) { return stat == stat_key_name(key); };
    switch (stat.size()) {
        case 5:
            return is(StatKey::SCORE) ? StatKey::SCORE : StatKey::OTHER;
        case 6:
            return is(StatKey::DAMAGE)   ? StatKey::DAMAGE
                   : is(StatKey::HEALTH) ? StatKey::HEALTH
                                         : StatKey::OTHER;
        case 9:
            return is(StatKey::SHOP_COST) ? StatKey::SHOP_COST : StatKey::OTHER;
        case 10:
            return is(StatKey::MULTIPLIER) ? StatKey::MULTIPLIER : StatKey::OTHER;
        case 11:
            return is(StatKey::BUCKET_CASH) ? StatKey::BUCKET_CASH : StatKey::OTHER;
        case 12:
            return is(StatKey::UPGRADE_COST)   ? StatKey::UPGRADE_COST
                   : is(StatKey::BUCKET_SCORE) ? StatKey::BUCKET_SCORE
                                               : StatKey::OTHER;
        case 16:
            return is(StatKey::HIT_SCORE_LAYERS) ? StatKey::HIT_SCORE_LAYERS : StatKey::OTHER;
        case 18:
            return is(StatKey::SHOP_PURCHASE_COST)   ? StatKey::SHOP_PURCHASE_COST
                   : is(StatKey::SPEED_SCORE_LAYERS) ? StatKey::SPEED_SCORE_LAYERS
                                                     : StatKey::OTHER;
        case 20:
            return is(StatKey::HIT_SCORE_MULTIPLIER) ? StatKey::HIT_SCORE_MULTIPLIER : StatKey::OTHER;
        default:
            return StatKey::OTHER;
    }
}

// Every listed name must come back to its own key, or reads would miss the entries filed under it.
static_assert([] {
    for (size_t i = 0; i < static_cast<size_t>(StatKey::OTHER); ++i) {
        const auto key = static_cast<StatKey>(i);
        if (stat_key_of(stat_key_name(key)) != key) {
            return false;
        }
    }
    return stat_key_of("luck") == StatKey::OTHER && stat_key_of("") == StatKey::OTHER;
}());

}  // namespace game
