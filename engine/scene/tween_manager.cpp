/*
 * Keeps a list of shared tweens and advances the due ones on each process call. Entries record
 * both frame counters at creation and process compares the matching one, so the counter has to be
 * advanced before the process call of that frame. The owner query decides whether a tween is
 * stepped, held or killed, and dead entries are swept at the end.
 */
#include "engine/scene/tween_manager.h"

#include <algorithm>

namespace eng {

std::shared_ptr<Tween> TweenManager::create(ObjectId bound_node) {
    auto tween = std::make_shared<Tween>(bound_node);
    _entries.push_back(Entry{tween, _frame, _physics_frame});
    return tween;
}

OwnerState TweenManager::state_of(const Tween& tween) const {
    if (tween.get_pause_mode() == Tween::PauseMode::PROCESS) {
        const bool gone = tween.get_bound_node().is_valid() && _owner_query &&
                          _owner_query(tween.get_bound_node()) == OwnerState::GONE;
        return gone ? OwnerState::GONE : OwnerState::ACTIVE;
    }
    if (!_owner_query) {
        return OwnerState::ACTIVE;
    }
    if (tween.get_pause_mode() == Tween::PauseMode::STOP) {
        if (tween.get_bound_node().is_valid() && _owner_query(tween.get_bound_node()) == OwnerState::GONE) {
            return OwnerState::GONE;
        }
        // The invalid id asks about the stage's pause alone, so a STOP tween ignores its node's
        // own processing mode.
        return _owner_query(ObjectId());
    }
    return _owner_query(tween.get_bound_node());
}

void TweenManager::process(double delta, bool physics) {
    // Tweens made while stepping (by callbacks) join the list and start next frame.
    const size_t count = _entries.size();
    for (size_t i = 0; i < count; ++i) {
        // A copy, because a callback may create a tween and reallocate the list, and the tween
        // must outlive its own step.
        std::shared_ptr<Tween> tween = _entries[i].tween;
        if (!tween->is_valid() || tween->is_process_physics() != physics) {
            continue;
        }
        // A rendered-frame tween created while the counter is 5 is skipped at 5 and first stepped
        // at 6.
        const bool fresh = physics ? _entries[i].created_physics_frame >= _physics_frame
                                   : _entries[i].created_frame >= _frame;
        if (fresh) {
            continue;
        }
        const OwnerState state = state_of(*tween);
        if (state == OwnerState::GONE) {
            tween->kill();
            continue;
        }
        if (state == OwnerState::PAUSED) {
            continue;
        }
        tween->custom_step(delta);
    }
    std::erase_if(_entries, [](const Entry& entry) { return !entry.tween->is_valid(); });
}

void TweenManager::kill_bound_to(ObjectId node) {
    for (Entry& entry : _entries) {
        if (entry.tween->get_bound_node() == node) {
            // Marks without erasing, so a call from a callback inside process does not shift the
            // indices it is walking.
            entry.tween->kill();
        }
    }
}

void TweenManager::kill_all() {
    for (Entry& entry : _entries) {
        entry.tween->kill();
    }
    _entries.clear();
}

size_t TweenManager::live_count() const {
    return static_cast<size_t>(
        std::count_if(_entries.begin(), _entries.end(), [](const Entry& e) { return e.tween->is_valid(); }));
}

}  // namespace eng
