#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/dictionary.h"
#include "engine/core/variant.h"

namespace eng {

/// The analytics SDK as the game's analytics service sees it: configuration, start, events and
/// remote configuration. No real SDK exists on this platform; the App offers the null backend
/// (not available) and tests use RecordingAnalyticsSdk. `options` records hold "fields" (JSON
/// text) and, where the event has them, "value" or "score". Main thread only.
class AnalyticsSdk {
public:
    virtual ~AnalyticsSdk() = default;

    /// False when the SDK cannot be used at all on this build (the service then stays off).
    virtual bool is_available() const = 0;

    // ---- configuration, before `start` -------------------------------------------------
    virtual void set_info_log_enabled(bool enabled) = 0;
    virtual void set_verbose_log_enabled(bool enabled) = 0;
    virtual void set_error_reporting_enabled(bool enabled) = 0;
    virtual void set_sdk_init_event_enabled(bool enabled) = 0;
    virtual void set_health_hardware_info_enabled(bool enabled) = 0;
    virtual void set_memory_histogram_enabled(bool enabled) = 0;
    virtual void set_auto_detect_app_version(bool enabled) = 0;
    virtual void set_build(const std::string& build) = 0;
    virtual void set_resource_currencies(const std::vector<std::string>& currencies) = 0;
    virtual void set_resource_item_types(const std::vector<std::string>& item_types) = 0;
    /// `current_fps` is called by the SDK whenever it samples the frame rate.
    virtual void enable_fps_histogram(std::function<double()> current_fps) = 0;

    virtual void start(const std::string& game_key, const std::string& secret_key) = 0;
    virtual void set_event_submission_enabled(bool enabled) = 0;

    // ---- events ----------------------------------------------------------------------------
    virtual void add_design_event(const std::string& event_id, const Dictionary& options) = 0;
    virtual void add_progression_event(const std::string& status, const std::string& progression_1,
                                       const std::string& progression_2, const std::string& progression_3,
                                       const Dictionary& options) = 0;
    /// The SDK's own form for a progression with a score and no other options.
    virtual void add_progression_event_with_score(const std::string& status, const std::string& progression_1,
                                                  const std::string& progression_2,
                                                  const std::string& progression_3, int64_t score) = 0;
    virtual void add_resource_event(const std::string& flow, const std::string& currency, double amount,
                                    const std::string& item_type, const std::string& item_id,
                                    const Dictionary& options) = 0;
    virtual void add_error_event(const std::string& severity, const std::string& message,
                                 const Dictionary& options) = 0;

    // ---- remote configuration --------------------------------------------------------------
    virtual bool is_remote_configs_ready() const = 0;
    virtual std::string get_remote_config_string(const std::string& key,
                                                 const std::string& fallback) const = 0;
    /// The value parsed from JSON, or null when there is none.
    virtual Variant get_remote_config_json(const std::string& key) const = 0;
};

}  // namespace eng
