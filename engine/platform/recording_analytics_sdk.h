/*
 * Test double that turns each setter, start and event call into an entry in one ordered list,
 * which tests then read whole or filtered by name. Queries are not recorded; they answer from
 * public fields that a test fills in beforehand. Nothing here checks the order of calls or reacts
 * to the settings, so an event sent before `start` is logged like any other.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/platform/analytics_sdk.h"

namespace eng {

/// An available SDK that records every call in order, for tests. Remote configuration answers
/// come from the public maps.
class RecordingAnalyticsSdk : public AnalyticsSdk {
public:
    /// One call: its name ("add_design_event"), its text and number arguments in order (numbers
    /// as Variants), and the options record when the call has one.
    struct Call {
        std::string name;
        std::vector<Variant> args;
        // Empty both when the call takes no options and when it was given an empty record, so the
        // two cases look the same here.
        Dictionary options;
    };

    // Reads the public flag, so a test can also play a platform without an SDK by clearing it.
    bool is_available() const override { return available; }
    void set_info_log_enabled(bool enabled) override { record("set_info_log_enabled", {enabled}); }
    void set_verbose_log_enabled(bool enabled) override { record("set_verbose_log_enabled", {enabled}); }
    void set_error_reporting_enabled(bool enabled) override {
        record("set_error_reporting_enabled", {enabled});
    }
    void set_sdk_init_event_enabled(bool enabled) override {
        record("set_sdk_init_event_enabled", {enabled});
    }
    void set_health_hardware_info_enabled(bool enabled) override {
        record("set_health_hardware_info_enabled", {enabled});
    }
    void set_memory_histogram_enabled(bool enabled) override {
        record("set_memory_histogram_enabled", {enabled});
    }
    void set_auto_detect_app_version(bool enabled) override {
        record("set_auto_detect_app_version", {enabled});
    }
    void set_build(const std::string& build) override { record("set_build", {build}); }
    void set_resource_currencies(const std::vector<std::string>& currencies) override {
        // Each currency becomes its own argument: a list of two gives two entries in `args`, not
        // one nested list.
        record("set_resource_currencies", texts(currencies));
    }
    void set_resource_item_types(const std::vector<std::string>& item_types) override {
        record("set_resource_item_types", texts(item_types));
    }
    void enable_fps_histogram(std::function<double()> current_fps) override {
        // The function is kept so that a test can call it and check the value it reports. The
        // recorded entry has no arguments, and a second call replaces the source.
        fps_source = std::move(current_fps);
        record("enable_fps_histogram", {});
    }
    void start(const std::string& game_key, const std::string& secret_key) override {
        // No method here sets this back to false, and a repeated start shows up only as a further
        // entry in `calls`.
        started = true;
        record("start", {game_key, secret_key});
    }
    void set_event_submission_enabled(bool enabled) override {
        record("set_event_submission_enabled", {enabled});
    }
    void add_design_event(const std::string& event_id, const Dictionary& options) override {
        record("add_design_event", {event_id}, options);
    }
    void add_progression_event(const std::string& status, const std::string& p1, const std::string& p2,
                               const std::string& p3, const Dictionary& options) override {
        record("add_progression_event", {status, p1, p2, p3}, options);
    }
    void add_progression_event_with_score(const std::string& status, const std::string& p1,
                                          const std::string& p2, const std::string& p3,
                                          int64_t score) override {
        // The score comes last, at `args[4]`, after the status and the three parts. Empty parts
        // are recorded too, so the positions stay fixed.
        record("add_progression_event_with_score", {status, p1, p2, p3, score});
    }
    void add_resource_event(const std::string& flow, const std::string& currency, double amount,
                            const std::string& item_type, const std::string& item_id,
                            const Dictionary& options) override {
        record("add_resource_event", {flow, currency, amount, item_type, item_id}, options);
    }
    void add_error_event(const std::string& severity, const std::string& message,
                         const Dictionary& options) override {
        record("add_error_event", {severity, message}, options);
    }
    // Independent of the maps below: the getters answer from them even while this is false.
    bool is_remote_configs_ready() const override { return remote_configs_ready; }
    std::string get_remote_config_string(const std::string& key, const std::string& fallback) const override {
        // `find` rather than `operator[]`, which would insert missing keys and cannot be used in a
        // const method. A key stored with an empty text returns that text, not the fallback.
        auto it = remote_strings.find(key);
        return it != remote_strings.end() ? it->second : fallback;
    }
    Variant get_remote_config_json(const std::string& key) const override {
        // A missing key and a key stored with a default Variant give the same answer.
        auto it = remote_json.find(key);
        return it != remote_json.end() ? it->second : Variant();
    }

    /// Calls named `name`, in order.
    std::vector<Call> calls_named(const std::string& name) const {
        // Holds copies, so the result stays valid but does not grow when more calls are recorded.
        std::vector<Call> out;
        for (const Call& call : calls) {
            if (call.name == name) {
                out.push_back(call);
            }
        }
        return out;
    }

    bool available = true;
    bool started = false;
    bool remote_configs_ready = false;
    std::map<std::string, std::string> remote_strings;
    std::map<std::string, Variant> remote_json;
    std::function<double()> fps_source;
    // Grows for the life of the object; a test that wants to look at one phase alone can clear it
    // in between.
    std::vector<Call> calls;

private:
    static std::vector<Variant> texts(const std::vector<std::string>& values) {
        return std::vector<Variant>(values.begin(), values.end());
    }
    // Takes the name and arguments by value to move them into the entry, while the options are
    // copied because the caller still owns them.
    void record(std::string name, std::vector<Variant> args, const Dictionary& options = Dictionary()) {
        calls.push_back(Call{std::move(name), std::move(args), options});
    }
};

}  // namespace eng
