#pragma once

#include <cstdint>
#include <string>

#include "engine/core/dictionary.h"

namespace game {

/// Guards one shot from the player's launch until it settles: numbers the shots, counts what the
/// shot does, and once the shot has run `max_duration_seconds` of wall-clock time switches into a
/// forced settle so the board stops making new work and the play screen takes every ball back.
///
/// One per board (the board's `shot_budget`), owned by GameplayController. Times are monotonic
/// microseconds; every operation that reads the clock takes `now_usec`, where a negative value
/// means "read the clock". Time spent while the play screen is paused (`pause_clock` ..
/// `resume_clock`) does not count toward the limit: a player who opens the pause menu mid-shot
/// must not come back to a shot whose balls were taken away.
class ShotBudget {
public:
    static constexpr double MAX_SECONDS_PER_SHOT = 90.0;
    static constexpr double USEC_PER_SECOND = 1000000.0;
    static constexpr const char* TIME_LIMIT_REASON = "shot wall-clock time limit exhausted";

    bool active = false;
    /// Shots begun on this board; never reset. Rules use it as the identity of the current shot.
    int64_t shot_sequence = 0;
    bool forcing_settle = false;
    int64_t physics_frames_used = 0;
    int64_t actions_processed = 0;
    int64_t commands_committed = 0;
    int64_t ball_spawns_requested = 0;
    int64_t ball_spawns_dropped = 0;
    int64_t refires_requested = 0;
    int64_t refires_dropped = 0;
    int64_t presentation_events_dropped = 0;
    std::string forced_settle_reason;
    int64_t forced_settle_count = 0;
    std::string last_forced_settle_reason;
    double max_duration_seconds = MAX_SECONDS_PER_SHOT;
    bool warnings_enabled = true;

    /// The player's launch (through the board); a rule's spawn or refire never starts a shot.
    void begin_shot(int64_t now_usec = -1);
    /// When the play screen settles the shot.
    void end_shot(int64_t now_usec = -1);
    /// First step of every round reset; keeps `shot_sequence`.
    void reset_round();
    /// Once per physics frame while `active`; may start the forced settle.
    void begin_physics_frame(int64_t now_usec = -1);
    void force_settle(const std::string& reason);
    bool is_forcing_settle() const { return active && forcing_settle; }
    /// Elapsed time as of the latest update, in seconds.
    double get_elapsed_seconds() const;
    /// From the live clock; `max_duration_seconds` while no shot runs, never below 0.
    double get_remaining_seconds(int64_t now_usec = -1) const;

    /// The play screen's pause menu opened / closed. A pause outside a shot, a second pause and a
    /// resume without a pause change nothing.
    void pause_clock(int64_t now_usec = -1);
    void resume_clock(int64_t now_usec = -1);
    bool is_clock_paused() const { return _paused; }

    // Counters; each counts only while a shot is active. The arguments are not read.
    void record_action_processed() { _count(actions_processed); }
    void record_command_committed() { _count(commands_committed); }
    void record_ball_spawn_requested() { _count(ball_spawns_requested); }
    void record_ball_spawn_dropped() { _count(ball_spawns_dropped); }
    void record_refire_requested() { _count(refires_requested); }
    void record_refire_dropped() { _count(refires_dropped); }
    void record_presentation_events_dropped(int64_t count);

    /// The fields by name plus "elapsed_seconds" (not the clock values or `warnings_enabled`).
    eng::Dictionary describe() const;

private:
    void _count(int64_t& counter) {
        if (active) {
            ++counter;
        }
    }
    static int64_t _now(int64_t now_usec);
    /// Shot time at `now`: wall time since the start minus every paused span, never below 0.
    int64_t _shot_usec_at(int64_t now) const;
    void _update_elapsed(int64_t now);

    int64_t _shot_start_usec = 0;
    int64_t _elapsed_usec = 0;
    int64_t _paused_total_usec = 0;
    int64_t _pause_start_usec = 0;
    bool _paused = false;
};

}  // namespace game
