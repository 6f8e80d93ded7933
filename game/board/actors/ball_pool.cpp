/*
 * Recycles balls and their comet trails instead of making new ones for each drop. Balls are
 * children of the pool and move between a free and an active list; a returned ball may leave its
 * visible trail behind under a separate node to fade, taking a spare in exchange. When the fade
 * ends, that trail becomes a spare itself. The lists hold object ids, not pointers, so an entry
 * whose node has been destroyed resolves to null and is skipped.
 */
#include "game/board/actors/ball_pool.h"

#include <algorithm>

#include "game/board/actors/comet_trail.h"

namespace game {

namespace {

std::string label(const std::string& text) {
    return text.empty() ? "unknown" : text;
}

bool contains(const std::vector<eng::ObjectId>& list, eng::ObjectId id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

// The pool acts only when called or signalled, so its own per-frame updates are off.
BallPool::BallPool(std::string name) : eng::Node(std::move(name)) {
    set_update_enabled(false);
    set_physics_update_enabled(false);
}

eng::Node* BallPool::fade_root() const {
    return eng::object_cast<eng::Node>(_fade_root);
}

void BallPool::on_ready() {
    auto* root = make_child<eng::Node>("TrailFadePool");
    root->set_z_index(1);
    _fade_root = root->id();
    // Prewarming never goes past the cap: a prewarm of 8 with a maximum of 5 makes 5.
    const int spares = std::min(trail_fade_prewarm_count, trail_fade_max_count);
    for (int i = 0; i < spares; ++i) {
        auto trail = _make_trail();
        trail->hide();
        trail->set_update_enabled(false);
        // The id is read before the next line moves the trail away.
        _free_trails.push_back(trail->id());
        root->add_child(std::move(trail));
    }
    int balls = prewarm_count;
    // A maximum of 0 or less means no limit.
    if (max_total_count > 0)
        balls = std::min(balls, max_total_count);
    for (int i = 0; i < balls; ++i) {
        Ball* ball = _instance();
        ball->hide();
        ball->set_update_enabled(false);
        ball->set_physics_update_enabled(false);
        _free_items.push_back(ball->id());
    }
}

std::unique_ptr<CometTrail> BallPool::_make_trail() {
    // Counts trails made, not trails alive, and prewarmed ones are included; _take_spare_trail
    // compares it with the cap.
    ++_made_trails;
    return trail_scene ? trail_scene() : std::make_unique<CometTrail>();
}

// Runs at creation and again at checkout, so a changed setting reaches balls that were already
// waiting in the pool.
void BallPool::_prepare(Ball& ball) {
    ball.render_mode_override = ball_render_mode_override;
    ball.set_trail_enabled(trails_enabled);
}

// Makes a ball but enters it in neither list; the caller must record its id as free or active.
Ball* BallPool::_instance() {
    std::unique_ptr<Ball> made = scene ? scene() : std::make_unique<Ball>();
    Ball* ball = add(std::move(made));
    if (ball == nullptr) {
        return nullptr;
    }
    _prepare(*ball);
    ball->deactivate_for_pool();
    return ball;
}

int BallPool::get_total_count() const {
    std::vector<eng::ObjectId> seen;
    for (const auto* list : {&_free_items, &_active_items}) {
        for (eng::ObjectId id : *list) {
            // Skips destroyed balls and counts an id once even if it is in both lists, so the cap
            // is measured against live balls.
            if (eng::is_alive(id) && !contains(seen, id))
                seen.push_back(id);
        }
    }
    return static_cast<int>(seen.size());
}

int BallPool::get_active_count() const {
    return static_cast<int>(_active_items.size());
}

std::vector<Ball*> BallPool::get_active_items() const {
    std::vector<Ball*> out;
    for (eng::ObjectId id : _active_items) {
        if (auto* ball = eng::object_cast<Ball>(id))
            out.push_back(ball);
    }
    return out;
}

std::vector<Ball*> BallPool::get_free_items() const {
    std::vector<Ball*> out;
    for (eng::ObjectId id : _free_items) {
        if (auto* ball = eng::object_cast<Ball>(id))
            out.push_back(ball);
    }
    return out;
}

int BallPool::free_trail_count() const {
    return static_cast<int>(_free_trails.size());
}
int BallPool::fading_trail_count() const {
    return static_cast<int>(_fading_trails.size());
}

// Reuses a free ball or makes one, and returns null when the cap is reached or creation fails,
// which callers must handle. The checkout counters rise even then.
Ball* BallPool::get_first_available(const std::string& catalog_id, const std::string& reason) {
    ++_counters.checkouts;
    ++_counters.checkouts_by_catalog[label(catalog_id)];
    ++_counters.checkouts_by_reason[label(reason)];
    Ball* chosen = nullptr;
    while (!_free_items.empty() && chosen == nullptr) {
        const eng::ObjectId last = _free_items.back();
        // Removes all copies of the id, so a duplicate entry cannot hand the same ball out twice.
        _free_items.erase(std::remove(_free_items.begin(), _free_items.end(), last), _free_items.end());
        auto* ball = eng::object_cast<Ball>(last);
        // Dead or already active entries are dropped, and the loop goes on to the next.
        if (ball != nullptr && !contains(_active_items, last)) {
            chosen = ball;
            ++_counters.pool_hits;
        }
    }
    if (chosen == nullptr) {
        if (max_total_count > 0 && get_total_count() >= max_total_count) {
            ++_counters.exhausted;
            return nullptr;
        }
        chosen = _instance();
        if (chosen == nullptr) {
            return nullptr;
        }
        ++_counters.instantiations;
        ++_counters.instantiations_by_catalog[label(catalog_id)];
        ++_counters.instantiations_by_reason[label(reason)];
    }
    _prepare(*chosen);
    chosen->show();
    chosen->set_update_enabled(true);
    chosen->set_physics_update_enabled(true);
    _active_items.push_back(chosen->id());
    return chosen;
}

std::unique_ptr<CometTrail> BallPool::_take_spare_trail() {
    eng::Node* root = fade_root();
    while (!_free_trails.empty()) {
        const eng::ObjectId id = _free_trails.back();
        _free_trails.pop_back();
        auto* trail = eng::object_cast<CometTrail>(id);
        if (trail == nullptr)
            continue;
        // Detaching the trail from its parent hands over ownership. Without a parent there is no
        // owner to take it from, so the entry is skipped.
        std::unique_ptr<eng::Node> node =
            trail->get_parent() ? trail->get_parent()->remove_child(trail) : nullptr;
        if (!node)
            continue;
        return std::unique_ptr<CometTrail>(static_cast<CometTrail*>(node.release()));
    }
    // A new trail is made only while fewer than the maximum have been made; otherwise the overflow
    // is counted and the caller goes without a fade.
    if (_made_trails < trail_fade_max_count && root != nullptr) {
        return _make_trail();
    }
    ++_counters.trail_overflows;
    return nullptr;
}

void BallPool::return_item(Ball* ball) {
    // A second return of the same ball, or a ball from elsewhere, is ignored here, so neither the
    // counters nor the lists change.
    if (ball == nullptr || !contains(_active_items, ball->id())) {
        return;
    }
    _active_items.erase(std::remove(_active_items.begin(), _active_items.end(), ball->id()),
                        _active_items.end());
    ++_counters.returns;
    CometTrail* trail = ball->comet_trail();
    // Visibility is read before the ball is deactivated and hidden below. If no spare is
    // available, the ball still goes back, just without a fading trail.
    if (trail != nullptr && trail->is_visible() && fade_root() != nullptr) {
        if (std::unique_ptr<CometTrail> spare = _take_spare_trail()) {
            if (CometTrail* fading = ball->detach_trail_for_fade(std::move(spare), fade_root())) {
                _fading_trails.push_back(fading->id());
                const eng::ObjectId fading_id = fading->id();
                // One-shot because the trail is reused: a lasting connection would add another
                // call with each later fade. The id is captured because the trail may be gone by
                // then.
                fading->fade_finished.connect(
                    id(), [this, fading_id]() { _on_fade_finished(fading_id); }, eng::ConnectFlags::ONE_SHOT);
            }
        }
    }
    ball->deactivate_for_pool();
    ball->hide();
    ball->set_update_enabled(false);
    ball->set_physics_update_enabled(false);
    if (!contains(_free_items, ball->id())) {
        _free_items.push_back(ball->id());
    }
}

void BallPool::_on_fade_finished(eng::ObjectId trail_id) {
    // The id leaves the fading list first, so it is cleared even when the trail no longer exists.
    _fading_trails.erase(std::remove(_fading_trails.begin(), _fading_trails.end(), trail_id),
                         _fading_trails.end());
    auto* trail = eng::object_cast<CometTrail>(trail_id);
    if (trail == nullptr) {
        return;
    }
    trail->stop_emit();
    trail->hide();
    trail->set_update_enabled(false);
    if (!contains(_free_trails, trail_id)) {
        _free_trails.push_back(trail_id);
    }
}

}  // namespace game
