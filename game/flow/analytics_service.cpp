/*
 * Stands between the game and the analytics SDK and keeps calls away from it until start-up has
 * passed its checks. _initialized is the guard for _sdk, which may be null before that; sending an
 * event also needs the submission switch, while remote config reads do not. A failed check leaves
 * its reason in _disabled_reason, and the calls that follow then do nothing or give their
 * defaults. Event fields travel to the SDK as one JSON text inside an options record.
 */
#include "game/flow/analytics_service.h"

#include <algorithm>
#include <utility>

#include "engine/core/array.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "engine/platform/analytics_sdk.h"
#include "game/board/turn/stage_complete_event.h"
#include "game/items/run_state.h"

namespace game {

namespace {

// Set by the first service made and cleared when that one is destroyed. A second service neither
// replaces it nor clears it, and does not take its place later.
AnalyticsService* g_instance = nullptr;

std::string setting_key(const char* name) {
    return std::string(AnalyticsService::SETTINGS_PREFIX) + name;
}

bool setting_bool(const char* name, bool fallback) {
    return eng::ProjectSettings::get_bool(setting_key(name), fallback);
}

std::string setting_text(const char* name) {
    return eng::ProjectSettings::get_string(setting_key(name), "");
}

}  // namespace

AnalyticsService::AnalyticsService(eng::AnalyticsSdk* sdk, std::string os_name,
                                   std::function<double()> current_fps)
    : eng::Node(NODE_NAME), _sdk(sdk), _os_name(std::move(os_name)), _current_fps(std::move(current_fps)) {
    if (g_instance == nullptr) {
        g_instance = this;
    }
}

AnalyticsService::~AnalyticsService() {
    if (g_instance == this) {
        g_instance = nullptr;
    }
}

AnalyticsService* AnalyticsService::instance() {
    return g_instance;
}

void AnalyticsService::on_ready() {
    initialize_from_project_settings();
}

// The checks run from cheapest choice to hard requirement. The first two are decisions of the
// settings and only leave a reason; the later ones mean analytics was wanted but cannot run, so
// they also log a warning. After a failed check _initialized stays false, so a later call checks
// everything again.
void AnalyticsService::initialize_from_project_settings() {
    if (_initialized) {
        return;
    }
    if (!setting_bool("enabled", false)) {
        _disabled_reason = "disabled";
        return;
    }
    const std::vector<std::string> allowed =
        text_list(eng::ProjectSettings::get(setting_key("allowed_os_names")));
    // An empty list allows every system, and text_list also gives an empty list for a setting that
    // is not a list.
    if (!allowed.empty() && std::find(allowed.begin(), allowed.end(), _os_name) == allowed.end()) {
        _disabled_reason = "current OS is not enabled for analytics: " + _os_name;
        return;
    }
    if (_sdk == nullptr || !_sdk->is_available()) {
        disable_with_warning("the analytics SDK interface is unavailable");
        return;
    }
    const std::string game_key = setting_text("game_key");
    const std::string secret_key = setting_text("secret_key");
    if (game_key.empty() || secret_key.empty()) {
        disable_with_warning("the analytics SDK credentials are missing");
        return;
    }
    // Configured before start, so that the build, the currencies and the reporting switches are in
    // place when the SDK begins its work.
    configure_sdk();
    _sdk->start(game_key, secret_key);
    _initialized = true;
    _disabled_reason.clear();
    // A switch-off made before this point was only remembered in the flag, so it is handed to the
    // SDK now.
    if (!_event_submission_enabled) {
        _sdk->set_event_submission_enabled(false);
    }
}

void AnalyticsService::disable_with_warning(std::string reason) {
    _disabled_reason = std::move(reason);
    // Reads the member, because `reason` has been moved from.
    eng::Log::warning("AnalyticsService", "Analytics disabled: " + _disabled_reason + ".");
}

void AnalyticsService::configure_sdk() {
    _sdk->set_info_log_enabled(setting_bool("info_log_enabled", false));
    _sdk->set_verbose_log_enabled(setting_bool("verbose_log_enabled", false));
    _sdk->set_error_reporting_enabled(setting_bool("error_reporting_enabled", true));
    _sdk->set_sdk_init_event_enabled(setting_bool("sdk_init_event_enabled", true));
    _sdk->set_health_hardware_info_enabled(setting_bool("health_hardware_info_enabled", true));
    _sdk->set_memory_histogram_enabled(setting_bool("memory_histogram_enabled", true));
    _sdk->set_auto_detect_app_version(true);
    std::string build = setting_text("build");
    // Without a build of its own the analytics setting falls back to the application's version.
    if (build.empty()) {
        build = eng::ProjectSettings::get_string("application/config/version", "");
    }
    _sdk->set_build(build);
    _sdk->set_resource_currencies(text_list(eng::ProjectSettings::get(setting_key("resource_currencies"))));
    _sdk->set_resource_item_types(text_list(eng::ProjectSettings::get(setting_key("resource_item_types"))));
    if (setting_bool("fps_histogram_enabled", false)) {
        // Calling an empty std::function throws, so without a frame-rate source the histogram is
        // fed 0.0.
        std::function<double()> fps = _current_fps ? _current_fps : [] { return 0.0; };
        _sdk->enable_fps_histogram(std::move(fps));
    }
}

// One cleared round gives two events: a progression event placed by stage and round, and a design
// event carrying the encoded score and the fields. Each passes can_send on its own. A null run
// state sends nothing.
void AnalyticsService::track_stage_complete(const RunState* run_state) {
    if (run_state == nullptr) {
        return;
    }
    const StageCompleteEvent::Report report = StageCompleteEvent::describe(*run_state);
    add_progression_event("complete", "run", report.stage, report.round);
    add_design_event(report.design_event_id, report.encoded_score, report.fields);
}

void AnalyticsService::set_event_submission_enabled(bool enabled) {
    _event_submission_enabled = enabled;
    if (_initialized) {
        _sdk->set_event_submission_enabled(enabled);
    }
}

bool AnalyticsService::can_send() const {
    return _initialized && _event_submission_enabled;
}

eng::Dictionary AnalyticsService::event_options(const eng::Dictionary& fields) {
    eng::Dictionary options;
    if (!fields.empty()) {
        eng::JsonStyle compact;
        // Sorted, so equal fields give the same text whatever order they were set in: b then a is
        // still written as {"a":..,"b":..}.
        compact.sort_keys = true;
        options.set("fields", eng::Json::stringify(eng::Variant(fields), compact));
    }
    return options;
}

void AnalyticsService::add_design_event(const std::string& event_id, std::optional<double> value,
                                        const eng::Dictionary& fields) {
    if (!can_send()) {
        return;
    }
    eng::Dictionary options = event_options(fields);
    // Tests for presence and not for zero, so a value of 0 is still sent.
    if (value.has_value()) {
        options.set("value", *value);
    }
    _sdk->add_design_event(event_id, options);
}

void AnalyticsService::add_progression_event(const std::string& status, const std::string& progression_1,
                                             const std::string& progression_2,
                                             const std::string& progression_3, std::optional<int64_t> score,
                                             const eng::Dictionary& fields) {
    if (!can_send()) {
        return;
    }
    // A score without fields has its own SDK call. With fields, the score joins them in the
    // options record; with neither, the options stay empty.
    if (score.has_value() && fields.empty()) {
        _sdk->add_progression_event_with_score(status, progression_1, progression_2, progression_3, *score);
        return;
    }
    eng::Dictionary options = event_options(fields);
    if (score.has_value()) {
        options.set("score", *score);
    }
    _sdk->add_progression_event(status, progression_1, progression_2, progression_3, options);
}

void AnalyticsService::add_resource_event(const std::string& flow, const std::string& currency, double amount,
                                          const std::string& item_type, const std::string& item_id,
                                          const eng::Dictionary& fields) {
    if (can_send()) {
        _sdk->add_resource_event(flow, currency, amount, item_type, item_id, event_options(fields));
    }
}

void AnalyticsService::add_error_event(const std::string& severity, const std::string& message,
                                       const eng::Dictionary& fields) {
    if (can_send()) {
        _sdk->add_error_event(severity, message, event_options(fields));
    }
}

bool AnalyticsService::is_remote_configs_ready() const {
    // _initialized is tested first because _sdk may be null until start-up has succeeded.
    return _initialized && _sdk->is_remote_configs_ready();
}

std::string AnalyticsService::get_remote_config_string(const std::string& key,
                                                       const std::string& default_value) const {
    return _initialized ? _sdk->get_remote_config_string(key, default_value) : default_value;
}

eng::Variant AnalyticsService::get_remote_config_json(const std::string& key) const {
    return _initialized ? _sdk->get_remote_config_json(key) : eng::Variant();
}

std::vector<std::string> AnalyticsService::text_list(const eng::Variant& value) {
    std::vector<std::string> texts;
    if (!value.is_array()) {
        return texts;
    }
    const eng::Array& items = value.as_array();
    for (size_t i = 0; i < items.size(); ++i) {
        // Strings are taken as they are, since JSON text would put quotes around them and an OS
        // name would no longer match. A list of "abc" and 3 gives "abc" and "3".
        texts.push_back(items[i].is_string() ? items[i].as_string() : eng::Json::stringify(items[i]));
    }
    return texts;
}

}  // namespace game
