#pragma once

#include <cstdint>
#include <string>

#include "engine/core/dictionary.h"
#include "engine/core/variant.h"

namespace game {

/// Autosave schema 2 -> 3: the run's score becomes a finite number (a JSON object is left as it
/// is and loads as 0).
class SaveMigration0002To0003 {
public:
    static constexpr int64_t TARGET_VERSION = 3;

    SaveMigration0002To0003() = delete;

    /// A migrated deep copy of `payload`; the input is not changed.
    static eng::Variant migrate(const eng::Dictionary& payload);
};

}  // namespace game
