/*
 * Times one shot, counts what it does and raises the forced settle once its unpaused time reaches
 * the limit. begin_shot stamps the start and zeroes the per-shot figures, begin_physics_frame
 * refreshes the stored elapsed time and calls force_settle at the limit, and end_shot stores the
 * final time. Paused time is held in two parts, a total of finished pauses and the start of a
 * running one, and both are subtracted whenever shot time is worked out.
 */
#include "game/board/runtime/shot_budget.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/clock.h"
#include "engine/core/log.h"

namespace game {

int64_t ShotBudget::_now(int64_t now_usec) {
    return now_usec < 0 ? eng::Clock::monotonic_usec() : now_usec;
}

// A running pause is subtracted live, so shot time stands still while paused. With a start at 10
// s, 3 s of finished pauses and a pause running since 20 s, a call at 25 s gives 25 - 10 - (3 + 5)
// = 7 s.
int64_t ShotBudget::_shot_usec_at(int64_t now) const {
    int64_t paused = _paused_total_usec;
    if (_paused) {
        paused += std::max<int64_t>(0, now - _pause_start_usec);
    }
    return std::max<int64_t>(0, now - _shot_start_usec - paused);
}

void ShotBudget::_update_elapsed(int64_t now) {
    _elapsed_usec = _shot_usec_at(now);
}

void ShotBudget::begin_shot(int64_t now_usec) {
    const int64_t now = _now(now_usec);
    ++shot_sequence;
    active = true;
    forcing_settle = false;
    physics_frames_used = 0;
    _shot_start_usec = now;
    _elapsed_usec = 0;
    _paused_total_usec = 0;
    // A launch while paused cannot happen from the screen, but a shot begun then starts its
    // paused span now so the time until the resume is not charged.
    _pause_start_usec = now;
    actions_processed = 0;
    commands_committed = 0;
    ball_spawns_requested = 0;
    ball_spawns_dropped = 0;
    refires_requested = 0;
    refires_dropped = 0;
    presentation_events_dropped = 0;
    forced_settle_reason.clear();
}

void ShotBudget::end_shot(int64_t now_usec) {
    if (!active) {
        return;
    }
    // Stored a last time so that get_elapsed_seconds and describe go on giving the ended shot's
    // length until the next begin_shot.
    _update_elapsed(_now(now_usec));
    active = false;
    forcing_settle = false;
    forced_settle_reason.clear();
}

// The per-shot counters and the elapsed time are left standing here; begin_shot is what zeroes
// them.
void ShotBudget::reset_round() {
    end_shot();
    forced_settle_count = 0;
    last_forced_settle_reason.clear();
}

void ShotBudget::begin_physics_frame(int64_t now_usec) {
    if (!active) {
        return;
    }
    ++physics_frames_used;
    _update_elapsed(_now(now_usec));
    if (get_elapsed_seconds() >= max_duration_seconds) {
        force_settle(TIME_LIMIT_REASON);
    }
}

void ShotBudget::force_settle(const std::string& reason) {
    // The first reason wins. begin_physics_frame calls this on each frame past the limit, and this
    // return keeps the count and the warning to one until begin_shot or end_shot lowers the flag.
    if (forcing_settle) {
        return;
    }
    forcing_settle = true;
    forced_settle_reason = reason;
    ++forced_settle_count;
    last_forced_settle_reason = reason;
    if (warnings_enabled) {
        eng::Log::warning(
            "ShotBudget",
            fmt::format("{} after {:.3f} seconds, {} physics frames, {} actions, {} commands", reason,
                        get_elapsed_seconds(), physics_frames_used, actions_processed, commands_committed));
    }
}

double ShotBudget::get_elapsed_seconds() const {
    return static_cast<double>(_elapsed_usec) / USEC_PER_SECOND;
}

// Works from the clock without storing the result, so it can run ahead of get_elapsed_seconds,
// which moves only with a physics frame or the end of the shot.
double ShotBudget::get_remaining_seconds(int64_t now_usec) const {
    if (!active) {
        return max_duration_seconds;
    }
    const double shot_seconds = static_cast<double>(_shot_usec_at(_now(now_usec))) / USEC_PER_SECOND;
    return std::max(0.0, max_duration_seconds - shot_seconds);
}

void ShotBudget::pause_clock(int64_t now_usec) {
    if (_paused) {
        return;
    }
    _paused = true;
    _pause_start_usec = _now(now_usec);
}

void ShotBudget::resume_clock(int64_t now_usec) {
    if (!_paused) {
        return;
    }
    const int64_t now = _now(now_usec);
    _paused = false;
    if (active) {
        // Only the part of the pause that fell inside this shot is forgiven.
        const int64_t from = std::max(_pause_start_usec, _shot_start_usec);
        _paused_total_usec += std::max<int64_t>(0, now - from);
    }
}

void ShotBudget::record_presentation_events_dropped(int64_t count) {
    // Zero and negative counts are ignored, so the counter never goes down during a shot.
    if (active && count > 0) {
        presentation_events_dropped += count;
    }
}

eng::Dictionary ShotBudget::describe() const {
    eng::Dictionary out;
    out.set("active", active);
    out.set("shot_sequence", shot_sequence);
    out.set("forcing_settle", forcing_settle);
    out.set("physics_frames_used", physics_frames_used);
    out.set("actions_processed", actions_processed);
    out.set("commands_committed", commands_committed);
    out.set("ball_spawns_requested", ball_spawns_requested);
    out.set("ball_spawns_dropped", ball_spawns_dropped);
    out.set("refires_requested", refires_requested);
    out.set("refires_dropped", refires_dropped);
    out.set("presentation_events_dropped", presentation_events_dropped);
    out.set("forced_settle_reason", forced_settle_reason);
    out.set("forced_settle_count", forced_settle_count);
    out.set("last_forced_settle_reason", last_forced_settle_reason);
    out.set("max_duration_seconds", max_duration_seconds);
    out.set("elapsed_seconds", get_elapsed_seconds());
    return out;
}

}  // namespace game
