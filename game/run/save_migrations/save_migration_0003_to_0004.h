#pragma once

#include <cstdint>

#include "engine/core/dictionary.h"
#include "engine/core/variant.h"

namespace game {

/// Autosave schema 3 -> 4: the single ball slot count becomes a base of 4 plus a bonus, so the
/// loaded run keeps its old number of ball slots.
class SaveMigration0003To0004 {
public:
    static constexpr int64_t TARGET_VERSION = 4;
    static constexpr int64_t BASE_BALL_SLOTS = 4;
    static constexpr int64_t MAX_BALL_SLOTS = 10;

    SaveMigration0003To0004() = delete;

    /// A migrated deep copy of `payload`; the input is not changed.
    static eng::Variant migrate(const eng::Dictionary& payload);
};

}  // namespace game
