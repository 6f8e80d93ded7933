/*
 * Turns a JSON script into a scripted run. A name from the command line or a caller, or a
 * dictionary handed over directly, ends up parsed in `_script`, and the queries and run hooks
 * answer from that one optional. A name goes through the name test, the file checks, the JSON
 * parse and the catalogue check in turn, and a failure at any of them leaves `_script` empty. The
 * run state has to be built and placed in the game state before it is populated, since populating
 * does nothing without one. The boot handler has to be set before the node becomes ready, because
 * it is read once there.
 */
#include "game/flow/test_scenario.h"

#include <algorithm>
#include <utility>

#include "engine/core/deferred_calls.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/time/wait.h"
#include "game/core/test_logger.h"
#include "game/items/item.h"
#include "game/items/item_type.h"
#include "game/items/run_state.h"
#include "game/run/game_state.h"
#include "game/run/item_manifest_entry.h"
#include "game/run/items_database.h"
#include "game/run/progression.h"
#include "game/run/run_loadout_service.h"

namespace game {

namespace {

constexpr const char* REPORTER = "TestScenario";
// Set by the constructor and cleared by the destructor; it does not own the node.
TestScenario* g_instance = nullptr;

// A missing key and a value of the wrong type give the same nullopt, so a script's "auto_fire": 0
// counts as absent and the default applies, not false.
std::optional<bool> optional_bool(const eng::Dictionary& data, const char* key) {
    const eng::Variant* value = data.lookup(key);
    if (value == nullptr || !value->is_bool()) {
        return std::nullopt;
    }
    return value->as_bool();
}

// A value that is not an object counts as absent: "populate": [] loads as a script without
// "populate", with no error.
std::optional<eng::Dictionary> optional_dictionary(const eng::Dictionary& data, const char* key) {
    const eng::Variant* value = data.lookup(key);
    if (value == nullptr || !value->is_dictionary()) {
        return std::nullopt;
    }
    return value->as_dictionary();
}

// Keeps order and duplicates but drops entries that are not strings without a report: ["a", 3,
// "a"] gives "a", "a". A missing key gives an empty list, so callers can loop over the result
// unchecked.
std::vector<std::string> string_list(const eng::Dictionary& data, const char* key) {
    std::vector<std::string> result;
    const eng::Variant* value = data.lookup(key);
    if (value == nullptr || !value->is_array()) {
        return result;
    }
    const eng::Array& items = value->as_array();
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].is_string()) {
            result.push_back(items[i].str());
        }
    }
    return result;
}

// The ids a script's "populate" names that the catalogue has no item of that kind for, in the
// script's order.
std::vector<std::string> missing_items(const eng::Dictionary& populate) {
    std::vector<std::string> missing;
    // An id that exists under another kind is missing too: a relic's id listed under "balls" would
    // otherwise pass here and be refused later by `owned_copy`, after the run had begun.
    const auto check = [&missing](const std::string& catalog_id, ItemType::Type kind) {
        const ItemManifestEntry* entry = ItemsDatabase::get_entry_by_catalog_id(catalog_id);
        if (entry == nullptr || entry->item_type != static_cast<int64_t>(kind)) {
            missing.push_back(catalog_id);
        }
    };
    for (const std::string& catalog_id : string_list(populate, "balls")) {
        check(catalog_id, ItemType::Type::BALL);
    }
    for (const std::string& catalog_id : string_list(populate, "relics")) {
        check(catalog_id, ItemType::Type::RELIC);
    }
    if (const eng::Variant* pegs = populate.lookup("pegs"); pegs != nullptr && pegs->is_array()) {
        for (const eng::Variant& peg : pegs->as_array()) {
            // Entries that are not objects are passed over here just as `populate_test_state`
            // passes over them, so they do not fail the load.
            if (peg.is_dictionary()) {
                check(peg.as_dictionary().get("catalog_id", "").as_string(), ItemType::Type::PEG);
            }
        }
    }
    return missing;
}

// A script read from a file is checked against the catalogue before it starts; one given as data
// may still name an id the catalogue lacks, which is reported and skipped.
ItemRef owned_copy(GameState& game_state, const std::string& catalog_id, ItemType::Type expected) {
    // Without a database nothing is logged; the caller sees null and skips the entry, as it does
    // for an unknown id.
    if (!game_state.database) {
        return nullptr;
    }
    ItemRef item_template = game_state.database->get_template_by_catalog_id(catalog_id);
    if (!item_template || item_template->item_type != expected) {
        eng::Log::error(REPORTER, "scenario item not found: " + catalog_id);
        return nullptr;
    }
    // The run gets a clone and not the catalogue's template, so an id listed twice becomes two
    // separate items.
    return item_template->clone_item();
}

}  // namespace

// Registers in two places: `g_instance` for callers that know this class, and the interface's
// service for the run model. A later instance replaces an earlier one in both.
TestScenario::TestScenario(std::vector<std::string> args) : eng::Node(NODE_NAME), _args(std::move(args)) {
    g_instance = this;
    TestScenarioInterface::set_service(this);
}

// Each registration is cleared only if it still points here. If a second scenario was made after
// this one, destroying this one leaves the second registered.
TestScenario::~TestScenario() {
    if (g_instance == this) {
        g_instance = nullptr;
    }
    if (TestScenarioInterface::service() == this) {
        TestScenarioInterface::set_service(nullptr);
    }
}

TestScenario* TestScenario::instance() {
    return g_instance;
}

// The name is joined into a path, so whatever could change folder is refused. The test for ".." is
// a plain search: "a..b" is refused as well, while "round.v2" passes.
bool TestScenario::is_safe_scenario_name(std::string_view name) {
    if (name.empty() || name.find("..") != std::string_view::npos) {
        return false;
    }
    if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos) {
        return false;
    }
    // "C:x" names a drive on some systems; a colon has no place in a scenario's name anyway.
    return name.find(':') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

// Builds the path without testing the name or resolving links; `load_script` does both for itself
// and does not go through here.
std::string TestScenario::script_path(std::string_view name) {
    return eng::Paths::content_path(std::string(SCENARIOS_DIR) + "/" + std::string(name) + SCRIPT_SUFFIX);
}

// Each failing step sets `fault` before it returns nullopt; on success `fault` is left untouched.
// The name is tested first, before any path is built from it.
std::optional<TestScenario::Script> TestScenario::load_script(const std::string& name, std::string& fault) {
    if (!is_safe_scenario_name(name)) {
        fault = "not a plain name";
        return std::nullopt;
    }
    const std::string rel = std::string(SCENARIOS_DIR) + "/" + name + SCRIPT_SUFFIX;
    // A link is followed only as far as the content folder: a script is content, never a file of
    // someone else's choosing.
    const std::optional<std::string> path = eng::Paths::resolve_content_path(rel);
    if (!path) {
        fault = "it leaves the content folder";
        return std::nullopt;
    }
    if (!eng::Files::exists(*path)) {
        fault = "no file " + *path;
        return std::nullopt;
    }
    // The size is taken before the text is read, so an oversized file is refused without being
    // loaded into memory. A file of exactly MAX_SCRIPT_BYTES still passes.
    const std::optional<uint64_t> size = eng::Files::regular_file_size(*path);
    if (!size) {
        fault = "not a regular file: " + *path;
        return std::nullopt;
    }
    if (*size > MAX_SCRIPT_BYTES) {
        fault = "too large: " + *path;
        return std::nullopt;
    }
    const std::optional<std::string> text = eng::Files::read_text(*path);
    if (!text) {
        fault = "cannot read " + *path;
        return std::nullopt;
    }
    const std::optional<eng::Variant> parsed = eng::Json::parse(*text);
    // Two causes share this branch: text such as [1, 2] parses but is "not a JSON object", while a
    // cut-off file is "not valid JSON".
    if (!parsed || !parsed->is_dictionary()) {
        fault = (parsed ? "not a JSON object: " : "not valid JSON: ") + *path;
        return std::nullopt;
    }
    return parse_script(parsed->as_dictionary());
}

// Cannot fail: unknown keys are ignored and badly typed ones count as absent. `auto_fire` and
// `quit_after_round` stay optional and get their defaults in the accessors; the other two flags
// get theirs here.
TestScenario::Script TestScenario::parse_script(const eng::Dictionary& data) {
    Script script;
    script.run_state = optional_dictionary(data, "run_state");
    script.populate = optional_dictionary(data, "populate");
    script.auto_fire = optional_bool(data, "auto_fire");
    script.quit_after_round = optional_bool(data, "quit_after_round");
    script.starting_roll = optional_bool(data, "starting_roll").value_or(false);
    script.intro_tutorial = optional_bool(data, "intro_tutorial").value_or(false);
    return script;
}

// Skips the catalogue check that `load` makes, so unknown ids surface as errors while populating.
// Clearing `_quit_scheduled` lets the new script's round end schedule a quit of its own.
void TestScenario::set_script(const std::string& scenario_name, const eng::Dictionary& script) {
    _name = scenario_name;
    _script = parse_script(script);
    _load_failed = false;
    _quit_scheduled = false;
}

// The name is stored before the script is read, so `get_scenario_name` gives the requested name
// even after a failure. A failed load also drops the script that was active before.
bool TestScenario::load(const std::string& scenario_name) {
    _name = scenario_name;
    std::string fault;
    _script = load_script(scenario_name, fault);
    _load_failed = !_script.has_value();
    if (_load_failed) {
        // The line begins with the fixed text that tools look for; the cause follows it.
        eng::Log::error("", "[TestScenario] scenario not found: " + eng::Log::printable(scenario_name) +
                                " (" + eng::Log::printable(fault) + ")");
        return false;
    }
    // A round played without an item its script names would pass for the script's round; it
    // ends here instead, before any game starts.
    const std::vector<std::string> missing =
        _script->populate ? missing_items(*_script->populate) : std::vector<std::string>{};
    if (!missing.empty()) {
        std::string names;
        for (const std::string& id : missing) {
            names += (names.empty() ? "" : ", ") + eng::Log::printable(id);
        }
        eng::Log::error(REPORTER, "scenario " + eng::Log::printable(scenario_name) +
                                      " cannot go on: the catalogue has no item " + names);
        // The script itself was readable, so it has to be dropped by hand; otherwise
        // `has_active_scenario` and `has_failed_scenario` would both be true.
        _script.reset();
        _load_failed = true;
    }
    return !_load_failed;
}

// The options are stored before loading, and stay stored when it fails. The deep copy keeps later
// changes by the caller out of them. In this class they serve only the log event.
bool TestScenario::set_scenario(const std::string& scenario_name, const eng::Dictionary& options) {
    _options = options.deep_copy();
    if (!load(scenario_name)) {
        return false;
    }
    TestLogger& logger = TestLogger::instance();
    // Reached only after a successful load, so a failed one leaves the logger's switch as it was.
    logger.set_enabled(true);
    logger.event("scenario_boot", eng::Dictionary{{"name", _name}, {"options", _options}});
    return true;
}

void TestScenario::on_ready() {
    std::optional<std::string> name;
    const std::string prefix = ARG_PREFIX;
    for (const std::string& arg : _args) {
        // `rfind` with position 0 can match only at the start, so this is a prefix test. The first
        // match wins: "--scenario=a --scenario=b" runs "a".
        if (arg.rfind(prefix, 0) == 0) {
            name = arg.substr(prefix.size());
            break;
        }
    }
    // Without the argument nothing is loaded and `_load_failed` stays false, which tells an
    // ordinary start apart from a scenario that failed.
    if (!name || !load(*name)) {
        return;
    }
    TestLogger& logger = TestLogger::instance();
    logger.set_enabled(true);
    logger.event("scenario_boot", eng::Dictionary{{"name", _name}});
    if (_boot_handler) {
        // Started once the frame is over, so every root service has finished its own start.
        std::function<void()> boot = _boot_handler;
        // The deferred call holds its own copy of the handler, so it depends neither on this node
        // being alive nor on a handler set later.
        eng::DeferredCalls::push([boot] { boot(); });
    }
}

// Begins with a normal new run and overrides just the keys the script gives with the right type; a
// missing or mistyped key keeps the new run's value.
std::unique_ptr<RunState> TestScenario::build_test_run_state() {
    if (!_script) {
        return nullptr;
    }
    if (!_script->run_state) {
        eng::Log::error(
            "", "[TestScenario] scenario " + eng::Log::printable(_name) + " missing build_run_state()");
        return nullptr;
    }
    const eng::Dictionary& data = *_script->run_state;
    std::unique_ptr<RunState> run_state = RunState::generate_new_run();
    if (const eng::Variant* seed = data.lookup("seed"); seed != nullptr && seed->is_number()) {
        run_state->run_seed = seed->as_int();
    }
    // Level and round start at 1; a script asking for less would index the progression below it.
    if (const eng::Variant* level = data.lookup("level"); level != nullptr && level->is_number()) {
        run_state->current_level = Progression::clamp_level(level->as_int());
    }
    // The round has a lower bound only: 0 becomes 1, while 40 stays 40.
    if (const eng::Variant* round = data.lookup("round"); round != nullptr && round->is_number()) {
        run_state->level_round = std::max<int64_t>(1, round->as_int());
    }
    if (const eng::Variant* cash = data.lookup("wallet_cash"); cash != nullptr && cash->is_number()) {
        run_state->wallet_cash = cash->as_float();
    }
    if (const eng::Variant* slots = data.lookup("balls_per_run"); slots != nullptr && slots->is_number()) {
        run_state->set_balls_per_run(slots->as_int());
    }
    if (const eng::Variant* luck = data.lookup("luck"); luck != nullptr && luck->is_number()) {
        run_state->luck = luck->as_float();
    }
    // The condition tests whether the key is present, not its value, so an explicit false is
    // written too.
    if (std::optional<bool> skip = optional_bool(data, "skip_default_pegs")) {
        run_state->skip_default_pegs = *skip;
    }
    return run_state;
}

void TestScenario::populate_test_state(GameState& game_state) {
    if (!_script || !game_state.run_state) {
        return;
    }
    // Runs before the script's own items, so balls from "populate" are appended after the rolled
    // ones. It also runs for a script without "populate", which then returns below without the
    // trim or the log event.
    if (_script->starting_roll) {
        game_state.roll_starting_balls();
        game_state.confirm_starting_balls();
    }
    if (!_script->populate) {
        return;
    }
    const eng::Dictionary& data = *_script->populate;
    RunState& run = *game_state.run_state;
    for (const std::string& catalog_id : string_list(data, "balls")) {
        if (ItemRef ball = owned_copy(game_state, catalog_id, ItemType::Type::BALL)) {
            // Joined the way an acquired item joins (initial values, seen count, acquisition
            // rules); equipping follows the script, not the automatic equip.
            game_state.database->add_item(ball, false);
            run.equipped_ball_ids.push_back(ball->id());
        }
    }
    // Relics follow the balls but come before the trim. Each is aimed at the present length of the
    // equipped list, which keeps script order: with two equipped, the next goes to index 2.
    for (const std::string& catalog_id : string_list(data, "relics")) {
        if (ItemRef relic = owned_copy(game_state, catalog_id, ItemType::Type::RELIC)) {
            game_state.database->add_item(relic, false);
            // Equipped through the loadout, so a relic's equip rules act as in play (extra ball
            // slots, run-wide rule values); a relic spent on acquisition is no longer owned here.
            if (game_state.database->get_item_by_id(relic->id()) &&
                !game_state.loadout->move_relic_to_equipped(
                    relic->id(), RunLoadoutService::SOURCE_RELIC_INVENTORY, -1,
                    static_cast<int64_t>(run.equipped_relic_ids.size()))) {
                eng::Log::error(REPORTER, "scenario relic has no free slot: " + catalog_id);
            }
        }
    }
    if (const eng::Variant* pegs = data.lookup("pegs"); pegs != nullptr && pegs->is_array()) {
        const eng::Array& entries = pegs->as_array();
        for (size_t i = 0; i < entries.size(); ++i) {
            if (!entries[i].is_dictionary()) {
                continue;
            }
            const eng::Dictionary& entry = entries[i].as_dictionary();
            const std::string catalog_id = entry.get("catalog_id", "").as_string();
            // The default of -1 makes an entry without a position fail the range check below
            // instead of landing in slot 0.
            const int64_t position = entry.get("position", -1).as_int();
            if (position < 0 || position >= run.total_peg_slots) {
                eng::Log::error(REPORTER, "scenario peg position out of range: " + catalog_id);
                continue;
            }
            // Looks at pegs already in the layout as well as those this loop has added, so the
            // first claim on a slot wins. Testing before `owned_copy` keeps a refused peg out of
            // the database.
            const bool taken =
                std::any_of(run.peg_layout.begin(), run.peg_layout.end(),
                            [position](const RunState::PegPlacement& p) { return p.position == position; });
            if (taken) {
                eng::Log::error(REPORTER, "scenario peg slot already taken: " + catalog_id);
                continue;
            }
            if (ItemRef peg = owned_copy(game_state, catalog_id, ItemType::Type::PEG)) {
                game_state.database->add_item(peg, false);
                run.peg_layout.push_back(RunState::PegPlacement{peg->id(), position});
            }
        }
    }
    // Done last because equipping a relic can add ball slots. With 3 slots, 4 balls and a relic
    // that adds one, trimming before the relics would cost the fourth ball.
    run.trim_equipped_balls_to_slot_limit();
    // The counts are the run's totals after the trim, including rolled balls and pegs that were
    // there before, not the numbers the script asked for.
    TestLogger::instance().event(
        "scenario_populated",
        eng::Dictionary{{"name", _name},
                        {"equipped_balls", static_cast<int64_t>(run.equipped_ball_ids.size())},
                        {"equipped_relics", static_cast<int64_t>(run.equipped_relic_ids.size())},
                        {"pegs_placed", static_cast<int64_t>(run.peg_layout.size())},
                        {"balls_per_run", run.balls_per_run()}});
}

bool TestScenario::is_auto_fire_enabled() const {
    return _script && _script->auto_fire.value_or(true);
}

bool TestScenario::should_quit_after_round() const {
    return _script && _script->quit_after_round.value_or(false);
}

bool TestScenario::plays_intro_tutorial() const {
    return _script && _script->intro_tutorial;
}

// Can be called more than once: the flag is set before the quit starts, so a second round end
// within the delay neither logs nor quits again.
void TestScenario::on_round_over() {
    if (!should_quit_after_round() || _quit_scheduled) {
        return;
    }
    _quit_scheduled = true;
    // The delay runs as a task of this node and is used only while the node is in the stage;
    // outside it the same log event and quit follow at once.
    if (is_in_stage()) {
        start_task(quit_after_delay());
    } else {
        TestLogger::instance().event("scenario_done");
        quit(0);
    }
}

eng::Task TestScenario::quit_after_delay() {
    co_await eng::Wait::seconds(QUIT_DELAY_SECONDS);
    TestLogger::instance().event("scenario_done");
    quit(0);
}

// Quits without the delay and without logging "scenario_done", so that event in the log marks a
// scenario that reached its round's end.
void TestScenario::abort_scenario(const std::string& reason) {
    eng::Log::error(REPORTER, "scenario " + eng::Log::printable(_name) + " cannot go on: " + reason);
    quit(EXIT_SCENARIO_BROKEN);
}

// Without a handler this does nothing and the application keeps running, so callers cannot count
// on it ending the process.
void TestScenario::quit(int exit_code) {
    if (_quit_handler) {
        _quit_handler(exit_code);
    }
}

}  // namespace game
