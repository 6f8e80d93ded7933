#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/core/array.h"

namespace game {

/// The words that float up on the board: a blocked destroy, a granted charge, a refire, a relay
/// and the rest. Each is a "feedback." key of the ui table with a text in every locale, so the
/// Chinese game never shows an English word and the English game never a Chinese one. Rules,
/// command handlers and the board's runtimes build the text they show from these keys at the
/// moment they show it; item definitions name them in their "feedback_text" tunables.
/// Static and stateless; main thread only (the translation catalogue is).
class FeedbackText {
public:
    FeedbackText() = delete;

    // Destroys.
    static constexpr const char* IMPERISHABLE_BLOCKED = "feedback.imperishable_blocked";
    static constexpr const char* IMPERISHABLE_GAIN = "feedback.imperishable_gain";
    static constexpr const char* IMPERISHABLE_SPENT = "feedback.imperishable_spent";
    static constexpr const char* GONE = "feedback.gone";
    static constexpr const char* LOST = "feedback.lost";
    static constexpr const char* PEG_GONE = "feedback.peg_gone";
    static constexpr const char* TEMP_DESTROY = "feedback.temp_destroy";
    static constexpr const char* ABSORB = "feedback.absorb";
    static constexpr const char* BLAST = "feedback.blast";
    static constexpr const char* LASER = "feedback.laser";
    // Balls on the move.
    static constexpr const char* REFIRE = "feedback.refire";
    static constexpr const char* RESPAWN = "feedback.respawn";
    static constexpr const char* ECHO_GAIN = "feedback.echo_gain";
    static constexpr const char* TELEPORT = "feedback.teleport";
    static constexpr const char* RELAY = "feedback.relay";
    static constexpr const char* COPY = "feedback.copy";
    static constexpr const char* SPLIT = "feedback.split";
    /// "+%s": a ball that joined the board or the run, filled with its translated name.
    static constexpr const char* BALL_JOINED = "feedback.ball_joined";
    static constexpr const char* TIMEOUT = "feedback.timeout";
    // Scores and values.
    static constexpr const char* MULTIPLIER = "feedback.multiplier";
    static constexpr const char* SCORE_GAIN = "feedback.score_gain";
    static constexpr const char* SPEED_SCORE = "feedback.speed_score";
    static constexpr const char* NEXT_BUCKET = "feedback.next_bucket";
    static constexpr const char* COFFEE = "feedback.coffee";
    // Buckets.
    static constexpr const char* MARKED = "feedback.marked";
    static constexpr const char* BUCKET = "feedback.bucket";
    static constexpr const char* JACKPOT = "feedback.jackpot";
    static constexpr const char* ESCAPE = "feedback.escape";
    static constexpr const char* CONTRACT = "feedback.contract";
    // Levels and pegs.
    static constexpr const char* LEVEL = "feedback.level";
    static constexpr const char* LEVEL_UP = "feedback.level_up";
    static constexpr const char* GEM_LEVEL_UP = "feedback.gem_level_up";
    static constexpr const char* MINERAL = "feedback.mineral";
    /// "%s Lv %d": a peg that became a mineral, filled with its translated word and its level.
    static constexpr const char* WITH_LEVEL = "feedback.with_level";
    /// A peg's slot left empty for the round.
    static constexpr const char* EMPTY_SLOT = "feedback.empty_slot";

    /// Every key above: the texts the board can float up.
    static std::span<const char* const> keys();

    /// The current locale's text of `key`, its values filled in order (never used as a format);
    /// the key itself when it has no text, so a content text that is no key shows as written.
    static std::string text(std::string_view key, const eng::Array& values = {});
};

}  // namespace game
