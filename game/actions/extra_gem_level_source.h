#pragma once

#include <cstdint>

namespace game {

class GameplayBoard;
class GameplayCommand;

/// A relic rule that makes gem level gains larger. The board's rule queries sum the answers of
/// the equipped relics' rules for each level command; an answer below 0 counts as 0.
class ExtraGemLevelSource {
public:
    virtual ~ExtraGemLevelSource() = default;

    /// The extra levels `command` gains; `board` may be null.
    virtual int64_t get_extra_gem_levels(const GameplayCommand& command, GameplayBoard* board) = 0;
};

}  // namespace game
