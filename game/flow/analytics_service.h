#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/dictionary.h"
#include "engine/core/variant.h"
#include "engine/scene/node.h"
#include "game/board/turn/stage_complete_tracker.h"

namespace eng {
class AnalyticsSdk;
}

namespace game {

class RunState;

/// The app-wide analytics switch and event sender. When it becomes ready it decides once, from
/// the project settings under "brimwold/analytics/", whether analytics runs at all (off by
/// default); if it does it configures and starts the SDK with the game's credentials. The game's
/// one event is the stage-complete report of a cleared round; every other operation is there for
/// the SDK's other event kinds and is not called by the game.
///
/// The credentials are project settings injected when the game is packaged; the repository keeps
/// them empty. They are handed to the SDK's start and never written to a log.
///
/// One per process: a node named "AnalyticsService" at the root of the scene tree (the tree owns
/// it; `instance()` reaches it). Main thread only.
class AnalyticsService : public eng::Node, public StageCompleteTracker {
public:
    static constexpr const char* NODE_NAME = "AnalyticsService";
    static constexpr const char* SETTINGS_PREFIX = "brimwold/analytics/";

    /// `sdk` is the platform's SDK (not owned; null counts as unavailable). `os_name` is the
    /// running system's name as the platform reports it; `current_fps` feeds the SDK's frame-rate
    /// histogram when that is switched on.
    AnalyticsService(eng::AnalyticsSdk* sdk, std::string os_name, std::function<double()> current_fps = {});
    ~AnalyticsService() override;

    static AnalyticsService* instance();

    /// The start-up decision; does nothing once initialised. Runs from `on_ready`.
    void initialize_from_project_settings();
    void track_stage_complete(const RunState* run_state) override;

    bool is_initialized() const { return _initialized; }
    const std::string& get_disabled_reason() const { return _disabled_reason; }
    void set_event_submission_enabled(bool enabled);

    void add_design_event(const std::string& event_id, std::optional<double> value = std::nullopt,
                          const eng::Dictionary& fields = {});
    void add_progression_event(const std::string& status, const std::string& progression_1,
                               const std::string& progression_2 = "", const std::string& progression_3 = "",
                               std::optional<int64_t> score = std::nullopt,
                               const eng::Dictionary& fields = {});
    void add_resource_event(const std::string& flow, const std::string& currency, double amount,
                            const std::string& item_type, const std::string& item_id,
                            const eng::Dictionary& fields = {});
    void add_error_event(const std::string& severity, const std::string& message,
                         const eng::Dictionary& fields = {});

    bool is_remote_configs_ready() const;
    std::string get_remote_config_string(const std::string& key, const std::string& default_value = "") const;
    /// Null unless initialised and the SDK has a value for `key`.
    eng::Variant get_remote_config_json(const std::string& key) const;

    /// A list setting as texts: texts unchanged, other elements written as text, anything that is
    /// not a list gives none.
    static std::vector<std::string> text_list(const eng::Variant& value);
    /// The options record of an event: empty for no fields, else "fields" as compact JSON with
    /// sorted keys.
    static eng::Dictionary event_options(const eng::Dictionary& fields);

protected:
    void on_ready() override;

private:
    bool can_send() const;
    void configure_sdk();
    void disable_with_warning(std::string reason);

    eng::AnalyticsSdk* _sdk = nullptr;
    std::string _os_name;
    std::function<double()> _current_fps;
    bool _initialized = false;
    bool _event_submission_enabled = true;
    std::string _disabled_reason;
};

}  // namespace game
