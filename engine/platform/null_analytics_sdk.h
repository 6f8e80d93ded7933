/*
 * Implements the analytics interface as no-ops, so code that reports events can run unchanged
 * where there is no SDK. It keeps no state: setters and events drop their arguments, and the
 * queries give fixed answers, whatever was called before.
 */
#pragma once

#include "engine/platform/analytics_sdk.h"

namespace eng {

/// The SDK on platforms that have none: not available, every call ignored.
class NullAnalyticsSdk : public AnalyticsSdk {
public:
    bool is_available() const override { return false; }
    void set_info_log_enabled(bool) override {}
    void set_verbose_log_enabled(bool) override {}
    void set_error_reporting_enabled(bool) override {}
    void set_sdk_init_event_enabled(bool) override {}
    void set_health_hardware_info_enabled(bool) override {}
    void set_memory_histogram_enabled(bool) override {}
    void set_auto_detect_app_version(bool) override {}
    void set_build(const std::string&) override {}
    void set_resource_currencies(const std::vector<std::string>&) override {}
    void set_resource_item_types(const std::vector<std::string>&) override {}
    // The callback is neither called nor kept, so this object does not keep alive what it
    // captures.
    void enable_fps_histogram(std::function<double()>) override {}
    void start(const std::string&, const std::string&) override {}
    void set_event_submission_enabled(bool) override {}
    void add_design_event(const std::string&, const Dictionary&) override {}
    void add_progression_event(const std::string&, const std::string&, const std::string&, const std::string&,
                               const Dictionary&) override {}
    void add_progression_event_with_score(const std::string&, const std::string&, const std::string&,
                                          const std::string&, int64_t) override {}
    void add_resource_event(const std::string&, const std::string&, double, const std::string&,
                            const std::string&, const Dictionary&) override {}
    void add_error_event(const std::string&, const std::string&, const Dictionary&) override {}
    // Stays false even after `start`, so code must not block until it turns true.
    bool is_remote_configs_ready() const override { return false; }
    // Hands back the caller's own default for every key, so settings read through here keep their
    // built-in values.
    std::string get_remote_config_string(const std::string&, const std::string& fallback) const override {
        return fallback;
    }
    // With no fallback parameter to return, a default Variant is the answer for every key.
    Variant get_remote_config_json(const std::string&) const override { return Variant(); }
};

}  // namespace eng
