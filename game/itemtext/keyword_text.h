#pragma once

#include <array>
#include <string>
#include <string_view>

namespace game {

class ItemRule;

/// The keyword table of the item texts: which keywords exist, their translation keys and
/// colour tags, the orders of the title line and the keyword cards, and which rule classes and
/// tunables imply a keyword card. Static and stateless.
class KeywordText {
public:
    KeywordText() = delete;

    struct Definition {
        const char* id;
        /// A tag of the rule markup ("destroy"), wrapped around the keyword's title.
        const char* color_tag;
    };

    static constexpr std::array<Definition, 18> KEYWORD_DEFINITIONS = {{
        {"remove", "destroy"},
        {"self_destroy", "destroy"},
        {"eliminate", "destroy"},
        {"permanent_remove", "destroy"},
        {"imperishable", "destroy"},
        {"sturdy", "destroy"},
        {"eternal", "perm"},
        {"hit_score_layer", "score"},
        {"speed_score", "score"},
        {"supernova_decay", "kw"},
        {"unique", "perm"},
        {"once_seen", "perm"},
        {"isolated", "kw"},
        {"regeneration", "temp"},
        {"teleport", "kw"},
        {"copy", "kw"},
        {"split", "kw"},
        {"x", "x"},
    }};

    /// The order of the keyword cards; ids outside it follow in their first-seen order.
    static constexpr std::array<const char*, 17> KEYWORD_ORDER = {"remove",
                                                                  "self_destroy",
                                                                  "eliminate",
                                                                  "permanent_remove",
                                                                  "imperishable",
                                                                  "sturdy",
                                                                  "eternal",
                                                                  "hit_score_layer",
                                                                  "speed_score",
                                                                  "supernova_decay",
                                                                  "unique",
                                                                  "once_seen",
                                                                  "regeneration",
                                                                  "teleport",
                                                                  "copy",
                                                                  "split",
                                                                  "x"};

    /// The order of the keyword title line above a description.
    static constexpr std::array<const char*, 5> PRIMARY_KEYWORD_ORDER = {"sturdy", "eternal", "imperishable",
                                                                         "unique", "once_seen"};

    /// " · ", with a middle dot.
    static constexpr const char* KEYWORD_TITLE_SEPARATOR = " \xC2\xB7 ";

    static constexpr std::array<const char*, 7> SELF_DESTROY_RULE_PATHS = {
        "RandomDestroyOnPegHit",    "HitScorePerSelfDestroyCount", "AsteroidBeltBehavior",
        "ChickenSpawnEggBalls",     "LineDestroyOnFirstHit",       "SpaceDebrisBehavior",
        "CrystalMineralizeEmptyPeg"};
    static constexpr std::array<const char*, 3> TARGET_SPEND_RULE_PATHS = {
        "NextHitImperishableTempDestroy", "BlackHoleConsumeGrowth", "SpikePegBehavior"};
    static constexpr std::array<const char*, 3> TARGET_DESTROY_RULE_PATHS = {
        "AreaDestroyOnFirstHit", "LineDestroyOnFirstHit", "DestroyHitPegTempByRarity"};

    /// The table row of `id`, or null for an id without one.
    static const Definition* find(std::string_view id);
    static std::string title_key(std::string_view id);
    static std::string detail_key(std::string_view id);

    /// Membership is by the rule's exact class name.
    static bool is_self_destroy_rule(const ItemRule& rule);
    static bool is_target_spend_rule(const ItemRule& rule);
    static bool is_target_destroy_rule(const ItemRule& rule);
    /// A tunable "hit_score_layers" or one beginning with "hit_score_layers_".
    static bool has_hit_score_layers_tunable(ItemRule& rule);
    static bool has_speed_score_layers_tunable(ItemRule& rule);
};

}  // namespace game
