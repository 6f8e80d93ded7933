#pragma once

#include <functional>

#include "engine/core/object_id.h"

namespace eng {

/// How the stage sees the owner of a tween or task right now.
enum class OwnerState {
    GONE,    ///< freed or out of the tree: its tweens die, its tasks are cancelled
    PAUSED,  ///< alive but not processing (stage paused, or mode DISABLED)
    ACTIVE,  ///< processing
};

/// Answers for an owner id; the invalid id stands for "no owner" and is answered with the
/// stage's pause alone (PAUSED while paused, else ACTIVE).
using OwnerQuery = std::function<OwnerState(ObjectId owner)>;

}  // namespace eng
