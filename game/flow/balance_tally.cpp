/*
 * Turns recorded runs into the printed balance report and carries single runs between processes as
 * JSON lines. A worker's run goes through `to_line`, and the parent rebuilds it with `from_line`,
 * after which it can be added like a local one. Runs are only stored as they come in; the figures
 * are worked out from the full list at the time they are asked for. Crashes are kept apart from
 * the runs, so they show up in the report without changing a rate or an average.
 */
#include "game/flow/balance_tally.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <utility>

#include "engine/core/dictionary.h"
#include "engine/core/json.h"
#include "engine/core/variant.h"

namespace game {

namespace {

// Indexed by the numeric value of `End`, so the order must match the enumerators. The names also
// travel in the JSON lines, and a new ending needs an entry here, a higher loop bound in
// `end_from_name` and a larger `ends` array in `summary`.
constexpr const char* END_NAMES[] = {"failed", "cap", "hang"};

// Takes its own copy because it sorts, which leaves the caller's list in order. An even count
// averages the two middle values: 1, 2, 4, 10 gives 3.
double median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

// Picks an existing value instead of interpolating. With 5 values, q = 0.1 gives index 0 and q =
// 0.9 gives index 4 (4.5 cut down). The `min` keeps q = 1.0 from reading one past the end.
double quantile(std::vector<double> values, double q) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const size_t index =
        std::min(values.size() - 1, static_cast<size_t>(q * static_cast<double>(values.size())));
    return values[index];
}

// The pattern may hold up to four conversions, all for doubles, so whole numbers are cast by the
// caller and printed with `%.0f`. Unused arguments are ignored, and text beyond 159 characters is
// cut off.
std::string format(const char* pattern, double a, double b = 0.0, double c = 0.0, double d = 0.0) {
    char buffer[160];
    std::snprintf(buffer, sizeof(buffer), pattern, a, b, c, d);
    return buffer;
}

}  // namespace

const char* BalanceTally::end_name(End end) {
    return END_NAMES[static_cast<int>(end)];
}

std::optional<BalanceTally::End> BalanceTally::end_from_name(const std::string& name) {
    for (int i = 0; i < 3; ++i) {
        if (name == END_NAMES[i]) {
            return static_cast<End>(i);
        }
    }
    return std::nullopt;
}

std::string BalanceTally::to_line(const Run& run) {
    eng::Array rounds;
    for (const Round& round : run.rounds) {
        rounds.push_back(eng::Variant(eng::Dictionary{{"level", round.level},
                                                      {"round", round.round},
                                                      {"score", round.score},
                                                      {"target", round.target},
                                                      {"cleared", round.cleared},
                                                      {"retry", round.retry}}));
    }
    // The seed is stored signed and `from_line` casts it back to unsigned, so the two casts cancel
    // out.
    const eng::Dictionary line{{"seed", static_cast<int64_t>(run.seed)},
                               {"end", std::string(end_name(run.end))},
                               {"virtual_seconds", run.virtual_seconds},
                               {"rounds", rounds}};
    return eng::Json::stringify(eng::Variant(line));
}

std::optional<BalanceTally::Run> BalanceTally::from_line(const std::string& line) {
    const std::optional<eng::Variant> parsed = eng::Json::parse(line);
    if (!parsed || !parsed->is_dictionary()) {
        return std::nullopt;
    }
    const eng::Dictionary& data = parsed->as_dictionary();
    const eng::Variant* rounds = data.lookup("rounds");
    const std::optional<End> end = end_from_name(data.get("end", "").as_string());
    // The rounds, a known ending and a numeric seed are required; other fields fall back to
    // defaults when they are absent.
    if (rounds == nullptr || !rounds->is_array() || !end || !data.get("seed").is_number()) {
        return std::nullopt;
    }
    Run run;
    run.seed = static_cast<uint64_t>(data.get("seed").as_int());
    run.end = *end;
    run.virtual_seconds = data.get("virtual_seconds", 0.0).as_float();
    const eng::Array& entries = rounds->as_array();
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].is_dictionary()) {
            // One bad entry rejects the whole line, so a run with some of its rounds missing is
            // never counted.
            return std::nullopt;
        }
        const eng::Dictionary& entry = entries[i].as_dictionary();
        Round round;
        round.level = entry.get("level", 1).as_int();
        round.round = entry.get("round", 1).as_int();
        round.score = entry.get("score", 0.0).as_float();
        round.target = entry.get("target", 0.0).as_float();
        round.cleared = entry.get("cleared", false).as_bool();
        round.retry = entry.get("retry", false).as_bool();
        run.rounds.push_back(round);
    }
    return run;
}

void BalanceTally::add(Run run) {
    _runs.push_back(std::move(run));
}

int64_t BalanceTally::hang_count() const {
    return std::count_if(_runs.begin(), _runs.end(), [](const Run& run) { return run.end == End::HANG; });
}

// Counts runs, not attempts: a run that fails and then clears on the retry adds one to both
// counters. If one run clears at once, one clears on the retry and one fails twice, the rate is
// 2/3.
double BalanceTally::clear_rate(int64_t level, int64_t round) const {
    int64_t played = 0;
    int64_t cleared = 0;
    for (const Run& run : _runs) {
        bool run_played = false;
        bool run_cleared = false;
        for (const Round& attempt : run.rounds) {
            if (attempt.level == level && attempt.round == round) {
                run_played = true;
                run_cleared = run_cleared || attempt.cleared;
            }
        }
        played += run_played ? 1 : 0;
        cleared += run_cleared ? 1 : 0;
    }
    return played > 0 ? static_cast<double>(cleared) / static_cast<double>(played) : 0.0;
}

double BalanceTally::reach_rate(int64_t level) const {
    if (_runs.empty()) {
        return 0.0;
    }
    const auto reached = std::count_if(_runs.begin(), _runs.end(), [level](const Run& run) {
        // A later level counts too, so a run with a round of level 3 has also reached level 2.
        return std::any_of(run.rounds.begin(), run.rounds.end(),
                           [level](const Round& round) { return round.level >= level; });
    });
    return static_cast<double>(reached) / static_cast<double>(_runs.size());
}

std::string BalanceTally::summary() const {
    struct Cell {
        int64_t runs = 0;
        int64_t cleared = 0;
        int64_t retries = 0;
        std::vector<double> ratios;
        double score_sum = 0.0;
        double target = 0.0;
    };
    // The ordered map sorts the report by level, then by round.
    std::map<std::pair<int64_t, int64_t>, Cell> cells;
    std::vector<double> lengths;
    std::vector<double> seconds;
    int64_t ends[3] = {0, 0, 0};
    int64_t max_level = 1;
    for (const Run& run : _runs) {
        std::set<std::pair<int64_t, int64_t>> played;
        int64_t cleared_rounds = 0;
        for (const Round& attempt : run.rounds) {
            const std::pair<int64_t, int64_t> key{attempt.level, attempt.round};
            Cell& cell = cells[key];
            // `insert` reports true only for the first attempt at this round within the run, so a
            // retry does not raise the run count.
            if (played.insert(key).second) {
                ++cell.runs;
            }
            cell.retries += attempt.retry ? 1 : 0;
            cell.cleared += attempt.cleared ? 1 : 0;
            // A target of zero or less gives a ratio of 0 instead of a division by zero, and that
            // 0 still takes part in the median and the quantiles.
            cell.ratios.push_back(attempt.target > 0.0 ? attempt.score / attempt.target : 0.0);
            cell.score_sum += attempt.score;
            // Each attempt overwrites the target, so the report shows the one from the last
            // attempt added.
            cell.target = attempt.target;
            cleared_rounds += attempt.cleared ? 1 : 0;
            max_level = std::max(max_level, attempt.level);
        }
        lengths.push_back(static_cast<double>(cleared_rounds));
        seconds.push_back(run.virtual_seconds);
        ++ends[static_cast<int>(run.end)];
    }

    std::string text = "balance: " + std::to_string(_runs.size()) + " runs\n";
    for (const auto& [key, cell] : cells) {
        // A cell exists only once an attempt has touched it, so neither `attempts` nor `cell.runs`
        // can be zero here. The cleared share is divided by runs, while the score mean, the median
        // and the quantiles are taken over attempts, retries included.
        const double attempts = static_cast<double>(cell.ratios.size());
        text +=
            "  level " + std::to_string(key.first) + " round " + std::to_string(key.second) + ": " +
            std::to_string(cell.runs) + " runs, cleared " +
            format("%.1f%%", 100.0 * static_cast<double>(cell.cleared) / static_cast<double>(cell.runs)) +
            " (" + std::to_string(cell.retries) + " retries)" +
            format(", score %.1f against target %.1f, score/target median %.2f (p10 %.2f",
                   cell.score_sum / attempts, cell.target, median(cell.ratios), quantile(cell.ratios, 0.1)) +
            format(", p90 %.2f)\n", quantile(cell.ratios, 0.9));
    }
    // Starts at 2, so nothing is printed here when no run got past level 1.
    for (int64_t level = 2; level <= max_level; ++level) {
        text += format("  reached level %.0f: %.1f%% of runs\n", static_cast<double>(level),
                       100.0 * reach_rate(level));
    }
    double mean_length = 0.0;
    for (const double length : lengths) {
        mean_length += length;
    }
    mean_length = lengths.empty() ? 0.0 : mean_length / static_cast<double>(lengths.size());
    double mean_seconds = 0.0;
    for (const double value : seconds) {
        mean_seconds += value;
    }
    mean_seconds = seconds.empty() ? 0.0 : mean_seconds / static_cast<double>(seconds.size());
    // `max_element` returns the end iterator for an empty list, which must not be dereferenced,
    // hence the check before it.
    text +=
        format("  run length: %.2f rounds cleared on average (median %.0f, max %.0f)", mean_length,
               median(lengths), lengths.empty() ? 0.0 : *std::max_element(lengths.begin(), lengths.end())) +
        format(", %.1f s of game time on average\n", mean_seconds);
    text += "  ends: " + std::to_string(ends[0]) + " failed, " + std::to_string(ends[1]) +
            " past the level cap, " + std::to_string(ends[2]) + " hangs, " + std::to_string(_crashes.size()) +
            " crashed workers\n";
    for (const std::string& crash : _crashes) {
        text += "  crash: " + crash + "\n";
    }
    return text;
}

}  // namespace game
