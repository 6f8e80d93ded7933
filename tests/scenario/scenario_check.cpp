// End-to-end check of one scripted scenario: runs the real game headless in its own process and
// its own user data folder, then reads the test log it wrote and checks the round's events, their
// order and counts, the exit code, and that nothing was saved. Each scenario states under
// "expect" what its seed must produce (the round's score and cash, its landings and peg hits,
// and, where it pins them, the pegs turned into others, the scores by hit peg, the destroys
// with the imperishable charges left after each, the effects it requested with how they
// completed, and the feedback texts it showed); a scenario that states nothing, or states it
// wrong, fails with the field, expected and actual.
//
//   scenario_check <brimwold> <scenario.json> <user_dir> <name>
//   scenario_check --not-found <brimwold> <user_dir> <name>
//
// Exit 0 on success, 1 on a failed check.

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

std::string read_file(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

std::string shell_quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

int run_game(const std::string& brimwold, const fs::path& user_dir, const std::string& scenario_arg,
             const std::string& extra, const fs::path& out, const fs::path& err) {
    const std::string command = "env BRIMWOLD_USER_DIR=" + shell_quote(user_dir.string()) +
                                " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy BRIMWOLD_TEST_SEED=7 " +
                                shell_quote(brimwold) + " --headless " + shell_quote(scenario_arg) + " " +
                                extra + " >" + shell_quote(out.string()) + " 2>" + shell_quote(err.string());
    const int status = std::system(command.c_str());
    if (status == -1 || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

std::vector<fs::path> test_logs(const fs::path& user_dir) {
    std::vector<fs::path> logs;
    for (const auto& entry : fs::directory_iterator(user_dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("test_log_", 0) == 0 && entry.path().extension() == ".jsonl") {
            logs.push_back(entry.path());
        }
    }
    return logs;
}

int fail(const std::string& message) {
    std::cerr << "FAIL: " << message << "\n";
    return 1;
}

size_t count_kind(const std::vector<json>& events, const std::string& kind) {
    return static_cast<size_t>(
        std::count_if(events.begin(), events.end(), [&](const json& event) { return event["t"] == kind; }));
}

/// What a scenario's "expect" names, read from its test log. Every field but the optional ones is
/// required: together they pin the scoring of the seed, so a change in any rule's arithmetic
/// shows up here. An optional field is checked when the scenario states it (a board that turns
/// pegs into others pins each change). A script without a run seed plays on one taken from the
/// clock, so there only the fields that do not depend on the seed can be stated, and the others
/// must not be.
struct Measured {
    const char* field;
    bool needs_seed;
    json value;
    bool optional = false;
    /// A map the scenario states only some keys of: those are compared, the others ignored (an
    /// effect scenario names its effect, not every effect the board plays).
    bool keyed = false;
};

/// The log's "peg_transform" lines in order, each without its kind and time stamp.
json peg_transforms(const std::vector<json>& events) {
    json transforms = json::array();
    for (const json& event : events) {
        if (event["t"] == "peg_transform") {
            json change = event;
            change.erase("t");
            change.erase("ts_ms");
            transforms.push_back(std::move(change));
        }
    }
    return transforms;
}

/// How many "peg_score" lines each hit peg's tag has, by tag.
json peg_scores_by_peg(const std::vector<json>& events) {
    json counts = json::object();
    for (const json& event : events) {
        if (event["t"] == "peg_score") {
            const std::string peg = event.value("peg", "");
            counts[peg] = counts.value(peg, 0) + 1;
        }
    }
    return counts;
}

/// The log's "ball_destroy" and "peg_destroy" lines in order: what was asked to go, how the
/// request ended and the imperishable charges its item kept. A ball's tag loses its node number.
json destroys(const std::vector<json>& events) {
    json lines = json::array();
    for (const json& event : events) {
        if (event["t"] != "ball_destroy" && event["t"] != "peg_destroy") {
            continue;
        }
        json line = event;
        for (const char* noise : {"t", "ts_ms", "bumps_fire"}) {
            line.erase(noise);
        }
        if (line.contains("ball")) {
            const std::string tag = line["ball"].get<std::string>();
            line["ball"] = tag.substr(0, tag.rfind('#'));
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

/// By effect id: how often it was requested, how many of those asked to be waited for, and how
/// many completions came back played or refused. A request without a completion by the end of
/// the log shows as requested more often than played and refused together.
json effects_by_id(const std::vector<json>& events) {
    json effects = json::object();
    const auto count = [&effects](const json& event, const char* field) {
        json& entry = effects[event.value("vfx", "")];
        for (const char* name : {"requested", "awaited", "played", "refused"}) {
            if (!entry.contains(name)) {
                entry[name] = 0;
            }
        }
        entry[field] = entry[field].get<int>() + 1;
    };
    for (const json& event : events) {
        if (event["t"] == "vfx_request") {
            count(event, "requested");
            if (event.value("awaited", false)) {
                count(event, "awaited");
            }
        } else if (event["t"] == "vfx_complete") {
            count(event, event.value("played", false) ? "played" : "refused");
        }
    }
    return effects;
}

/// How often each floating feedback text was shown, by its words.
json feedback_texts(const std::vector<json>& events) {
    json texts = json::object();
    for (const json& event : events) {
        if (event["t"] == "feedback_text") {
            const std::string text = event.value("text", "");
            texts[text] = texts.value(text, 0) + 1;
        }
    }
    return texts;
}

std::vector<Measured> measure(const std::vector<json>& events, const json& round_over) {
    return {{"score", true, round_over.value("score", json())},
            {"wallet_cash", true, round_over.value("wallet_cash", json())},
            {"landings", false, count_kind(events, "bucket_land")},
            {"peg_hits", true, count_kind(events, "peg_hit")},
            {"peg_scores", true, count_kind(events, "peg_score")},
            {"peg_transforms", true, peg_transforms(events), true},
            {"peg_scores_by_peg", true, peg_scores_by_peg(events), true},
            {"destroys", true, destroys(events), true},
            {"vfx", false, effects_by_id(events), true, true},
            {"feedback_texts", false, feedback_texts(events), true, true}};
}

/// Numbers compare by value (the log writes 120 and 120.0 alike); anything else must be equal.
bool same_value(const json& expected, const json& actual) {
    if (expected.is_number() && actual.is_number()) {
        return expected.get<double>() == actual.get<double>();
    }
    return expected == actual;
}

int check_expectations(const std::string& name, const json& script, const std::vector<json>& events,
                       const json& round_over) {
    const json expect = script.value("expect", json());
    if (!expect.is_object() || expect.empty()) {
        return fail(name + ": the scenario states no \"expect\" (what its seed must produce)");
    }
    const bool seeded = script.value("run_state", json::object()).contains("seed");
    const std::vector<Measured> measured = measure(events, round_over);
    int failures = 0;
    for (const auto& [field, expected] : expect.items()) {
        const bool known = std::any_of(measured.begin(), measured.end(),
                                       [&](const Measured& m) { return field == m.field; });
        if (!known) {
            failures += fail(name + ": unknown expect field \"" + field + "\"");
        }
    }
    for (const Measured& m : measured) {
        const bool stated = expect.contains(m.field);
        if (m.needs_seed && !seeded) {
            if (stated) {
                failures +=
                    fail(name + ": expect." + m.field +
                         " cannot be pinned without run_state.seed (the run seed comes from the clock)");
            }
        } else if (!stated && m.optional) {
            continue;
        } else if (!stated) {
            failures += fail(name + ": expect." + m.field + " is missing (actual " + m.value.dump() + ")");
        } else if (m.keyed) {
            if (!expect[m.field].is_object()) {
                failures += fail(name + ": expect." + m.field + " must be an object");
                continue;
            }
            for (const auto& [key, expected] : expect[m.field].items()) {
                const json actual = m.value.contains(key) ? m.value[key] : json();
                if (!same_value(expected, actual)) {
                    failures += fail(name + ": expect." + m.field + "[\"" + key + "\"] expected " +
                                     expected.dump() + ", actual " + actual.dump());
                }
            }
        } else if (!same_value(expect[m.field], m.value)) {
            failures += fail(name + ": expect." + m.field + " expected " + expect[m.field].dump() +
                             ", actual " + m.value.dump());
        }
    }
    return failures == 0 ? 0 : 1;
}

fs::path fresh_dir(const fs::path& dir) {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    fs::create_directories(dir);
    return dir;
}

int check_not_found(const std::string& brimwold, const fs::path& user_dir, const std::string& name) {
    fresh_dir(user_dir);
    const fs::path out = user_dir / "game.out";
    const fs::path err = user_dir / "game.err";
    const int code = run_game(brimwold, user_dir, "--scenario=" + name, "--quit-after=1", out, err);
    if (code == 0) {
        return fail("a headless run whose scenario is not found must end with a failure, not play on");
    }
    if (read_file(err).find("scenario not found: " + name) == std::string::npos) {
        return fail("missing \"scenario not found\" for " + name);
    }
    if (!test_logs(user_dir).empty()) {
        return fail("a scenario that is not found must not switch the test log on");
    }
    std::cout << "ok: " << name << " counts as not found\n";
    return 0;
}

int check_scenario(const std::string& brimwold, const fs::path& script_path, const fs::path& user_dir,
                   const std::string& name) {
    const json script = json::parse(read_file(script_path), nullptr, false);
    if (script.is_discarded() || !script.is_object()) {
        return fail("scenario script is not a JSON object: " + script_path.string());
    }
    fresh_dir(user_dir);
    const fs::path out = user_dir / "game.out";
    const fs::path err = user_dir / "game.err";
    const int code = run_game(brimwold, user_dir, "--scenario=" + name, "--quit-after=600", out, err);
    const std::string errors = read_file(err);
    if (errors.find("cannot build scene scenes/game/board/board_scene") != std::string::npos) {
        return fail("the play screen could not be built");
    }
    if (code != 0) {
        std::cerr << errors;
        return fail("exit code " + std::to_string(code));
    }

    const std::vector<fs::path> logs = test_logs(user_dir);
    if (logs.size() != 1) {
        return fail("expected one test log, found " + std::to_string(logs.size()));
    }
    std::vector<json> events;
    std::istringstream lines(read_file(logs.front()));
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) {
            continue;
        }
        json event = json::parse(line, nullptr, false);
        if (event.is_discarded() || !event.contains("t")) {
            return fail("not a test log line: " + line);
        }
        events.push_back(std::move(event));
    }

    // Each expected kind must come after the previous one; other events may sit between them.
    const std::vector<std::string> order = {"logger_start", "scenario_boot", "scenario_populated",
                                            "round_start",  "peg_hit",       "bucket_land",
                                            "round_over",   "scenario_done"};
    std::vector<const json*> found;
    size_t position = 0;
    for (const std::string& kind : order) {
        while (position < events.size() && events[position]["t"] != kind) {
            ++position;
        }
        if (position == events.size()) {
            return fail("missing \"" + kind + "\" (in order) in " + logs.front().string());
        }
        found.push_back(&events[position]);
        ++position;
    }

    const json& populated = *found[2];
    const json run_state = script.value("run_state", json::object());
    const json populate = script.value("populate", json::object());
    const int64_t slots = run_state.value("balls_per_run", 4);
    const int64_t balls = static_cast<int64_t>(populate.value("balls", json::array()).size());
    const int64_t relics = static_cast<int64_t>(populate.value("relics", json::array()).size());
    const int64_t pegs = static_cast<int64_t>(populate.value("pegs", json::array()).size());
    if (populated.value("name", "") != name) {
        return fail("scenario_populated names another scenario");
    }
    if (populated.value("equipped_balls", -1) != std::min(balls, slots)) {
        return fail("equipped_balls " + populated["equipped_balls"].dump());
    }
    if (populated.value("equipped_relics", -1) != relics) {
        return fail("equipped_relics " + populated["equipped_relics"].dump());
    }
    if (populated.value("balls_per_run", -1) != slots) {
        return fail("balls_per_run " + populated["balls_per_run"].dump());
    }
    // Without skip_default_pegs the run's own starting pegs join the scenario's.
    const bool only_scenario_pegs = run_state.value("skip_default_pegs", false);
    const int64_t placed = populated.value("pegs_placed", -1);
    if (only_scenario_pegs ? placed != pegs : placed < pegs) {
        return fail("pegs_placed " + populated["pegs_placed"].dump());
    }

    const json& round_start = *found[3];
    const json& round_over = *found[6];
    if (round_start["level"] != round_over["level"] || round_start["round"] != round_over["round"]) {
        return fail("round_over is not the round that started");
    }
    if (run_state.contains("level") && round_start["level"] != run_state["level"]) {
        return fail("round_start level " + round_start["level"].dump());
    }

    for (const char* saved : {"saves/autosave_current_run.json", "saves/best_score.json"}) {
        if (fs::exists(user_dir / saved)) {
            return fail(std::string("a scenario run wrote ") + saved);
        }
    }
    if (check_expectations(name, script, events, round_over) != 0) {
        return 1;
    }
    std::cout << "ok: " << name << " (" << events.size() << " events)\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 4 && args[0] == "--not-found") {
        return check_not_found(args[1], args[2], args[3]);
    }
    if (args.size() == 4) {
        return check_scenario(args[0], args[1], args[2], args[3]);
    }
    std::cerr << "usage: scenario_check <brimwold> <scenario.json> <user_dir> <name>\n"
                 "       scenario_check --not-found <brimwold> <user_dir> <name>\n";
    return 2;
}
