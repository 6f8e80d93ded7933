/*
 * Looks a feedback key up in the translation catalogue for the current locale and, when values
 * come with it, has the text filler put them into the pattern. The key list is fixed at compile
 * time and nothing is stored between calls.
 */
#include "game/itemtext/feedback_text.h"

#include <array>

#include "engine/core/text_filler.h"
#include "engine/core/translation.h"

namespace game {

namespace {

// The size is deduced from the entries, but membership is kept by hand: a key declared in the
// class and left out here would not be reported by keys().
constexpr std::array KEYS = {
    FeedbackText::IMPERISHABLE_BLOCKED,
    FeedbackText::IMPERISHABLE_GAIN,
    FeedbackText::IMPERISHABLE_SPENT,
    FeedbackText::GONE,
    FeedbackText::LOST,
    FeedbackText::PEG_GONE,
    FeedbackText::TEMP_DESTROY,
    FeedbackText::ABSORB,
    FeedbackText::BLAST,
    FeedbackText::LASER,
    FeedbackText::REFIRE,
    FeedbackText::RESPAWN,
    FeedbackText::ECHO_GAIN,
    FeedbackText::TELEPORT,
    FeedbackText::RELAY,
    FeedbackText::COPY,
    FeedbackText::SPLIT,
    FeedbackText::BALL_JOINED,
    FeedbackText::TIMEOUT,
    FeedbackText::MULTIPLIER,
    FeedbackText::SCORE_GAIN,
    FeedbackText::SPEED_SCORE,
    FeedbackText::NEXT_BUCKET,
    FeedbackText::COFFEE,
    FeedbackText::MARKED,
    FeedbackText::BUCKET,
    FeedbackText::JACKPOT,
    FeedbackText::ESCAPE,
    FeedbackText::CONTRACT,
    FeedbackText::LEVEL,
    FeedbackText::LEVEL_UP,
    FeedbackText::GEM_LEVEL_UP,
    FeedbackText::MINERAL,
    FeedbackText::WITH_LEVEL,
    FeedbackText::EMPTY_SLOT,
};

}  // namespace

std::span<const char* const> FeedbackText::keys() {
    return KEYS;
}

std::string FeedbackText::text(std::string_view key, const eng::Array& values) {
    // An empty key gives an empty text without asking the catalogue.
    if (key.empty()) {
        return "";
    }
    const std::string pattern = eng::Translation::instance().tr(key);
    return values.empty() ? pattern : eng::fill_text(pattern, values);
}

}  // namespace game
