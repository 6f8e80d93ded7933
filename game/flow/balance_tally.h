#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

/// What the balance run's automatic player did, run by run, and the figures it prints: the clear
/// rate of each level and round, the score against the target, how long runs last and how they
/// ended. Workers in other processes send their runs as one line of JSON each, so the parent adds
/// them up exactly as it adds up its own. Plain value type.
class BalanceTally {
public:
    /// One attempt at one round; a retried round has two.
    struct Round {
        int64_t level = 1;
        int64_t round = 1;
        double score = 0.0;
        double target = 0.0;
        bool cleared = false;
        bool retry = false;
    };

    /// How a run ended: a round failed with its retry spent, the level cap was passed, or the
    /// automatic player found nothing to do for too long (a hang).
    enum class End { FAILED, CAP, HANG };

    struct Run {
        uint64_t seed = 0;
        std::vector<Round> rounds;
        End end = End::FAILED;
        /// Game time the run took.
        double virtual_seconds = 0.0;
    };

    static const char* end_name(End end);
    static std::optional<End> end_from_name(const std::string& name);

    /// One line of JSON, no line break.
    static std::string to_line(const Run& run);
    /// nullopt for a line that is not one of `to_line`'s.
    static std::optional<Run> from_line(const std::string& line);

    void add(Run run);
    /// A worker process that ended without reporting all of its runs.
    void add_crash(const std::string& what) { _crashes.push_back(what); }

    const std::vector<Run>& runs() const { return _runs; }
    const std::vector<std::string>& crashes() const { return _crashes; }
    int64_t hang_count() const;
    /// Runs that cleared round `round` of `level` (on the first try or the retry) over the runs
    /// that played it; 0 when none did.
    double clear_rate(int64_t level, int64_t round) const;
    /// Share of runs that played a round of `level`.
    double reach_rate(int64_t level) const;

    /// The printed report: a line per level and round, then reach rates, run length and ends.
    std::string summary() const;

private:
    std::vector<Run> _runs;
    std::vector<std::string> _crashes;
};

}  // namespace game
