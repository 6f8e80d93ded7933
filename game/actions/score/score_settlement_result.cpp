/*
 * Packs a settlement's figures and its two lists into one dictionary under fixed string keys.
 */
#include "game/actions/score/score_settlement_result.h"

namespace game {

namespace {

// An empty list gives an empty array, so "breakdown" is present in the dictionary even when none
// was asked for.
eng::Array to_array(const std::vector<eng::Dictionary>& dictionaries) {
    eng::Array array;
    array.reserve(dictionaries.size());
    for (const eng::Dictionary& dictionary : dictionaries) {
        array.push_back(dictionary);
    }
    return array;
}

}  // namespace

eng::Dictionary ScoreSettlementResult::to_dictionary() const {
    return eng::Dictionary{
        {"score", score},
        {"score_value", score_value},
        {"cash_capped", cash_capped},
        {"cash_uncapped", cash_uncapped},
        {"animation_terms", to_array(animation_terms)},
        {"breakdown", to_array(breakdown)},
    };
}

}  // namespace game
