#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/dictionary.h"
#include "engine/core/plain_log_file.h"
#include "game/actions/board/action_frame_observer.h"
#include "game/items/item.h"

namespace game {

class ActionFrame;
class BallActor;
class BucketActor;
class TestLogger;

/// A development report that explains, shot by shot, where a shot's score came from: every
/// score entry of every action the shot caused with its item and rule, a running subtotal within
/// its action, the total per source, and the lineage of the balls that took part. At the end of
/// each shot it prints "[SHOT_ATTR]" lines, appends the shot as one JSON line to its own file and
/// logs it to the test log as "shot_score_attribution".
///
/// One per play screen, made by the round runtime and switched on by the environment variable
/// "SHOT_SCORE_ATTRIBUTION" (any value). It watches the board's resolver as its frame observer;
/// the ball controller marks the drop, spawns and landings, the play screen ends the shot when it
/// settles. Everything of a shot is plain text and numbers (nothing holds an item or a frame), so
/// dropping a shot frees it whole. Main thread only; the file is flushed after every line.
class ShotScoreAttribution : public ActionFrameObserver {
public:
    static constexpr const char* ENV_SWITCH = "SHOT_SCORE_ATTRIBUTION";
    static constexpr const char* LOG_PREFIX = "[SHOT_ATTR]";
    static constexpr const char* FALLBACK_LOG_DIR = "/private/tmp/brimwold-shot-attribution";
    static constexpr const char* LOG_FILENAME_PREFIX = "shot_score_attribution_";
    static constexpr const char* LOG_FILENAME_SUFFIX = ".jsonl";
    /// A report past this stops growing (one warning): a run left going must not fill the disk.
    static constexpr uint64_t MAX_LOG_BYTES = 256ull << 20;
    static constexpr const char* TEST_LOG_EVENT = "shot_score_attribution";

    ShotScoreAttribution() = default;
    ~ShotScoreAttribution() override;
    ShotScoreAttribution(const ShotScoreAttribution&) = delete;
    ShotScoreAttribution& operator=(const ShotScoreAttribution&) = delete;

    /// True when the process environment has the switch, whatever its value (even empty).
    static bool wanted_by_environment();

    /// On opens the log file at once (with `log_to_file`); off closes it.
    void set_enabled(bool value);
    bool is_enabled() const { return _enabled; }
    /// Whether shots are written to the file; on by default.
    bool log_to_file = true;
    bool is_active() const { return _active; }
    /// A round reset: a shot still open is dropped unreported and its records freed.
    void drop_open_shot();

    /// A player's drop (not a generated ball): a new shot with `ball` as its root.
    void begin_shot(BallActor* ball, int64_t pending_count = -1);
    void record_action_frame(const std::shared_ptr<ActionFrame>& frame) override;
    /// A ball generated during the shot by `source_item` in action `source_action_id` (0: none).
    void record_ball_spawn(BallActor* spawned_ball, const ItemRef& source_item, int64_t source_action_id = 0);
    /// A ball of the shot landed in `bucket`; null for the return area or a ball taken off.
    void record_ball_landed(BallActor* ball, BucketActor* bucket);
    /// Ends the shot: the report printed, the record written, and logged to `test_logger` when on.
    void end_shot(double run_score = 0.0, TestLogger* test_logger = nullptr);

    int64_t shot_index() const { return _shot_index; }
    /// The path of the open log file, "" when none is open.
    const std::string& log_path() const { return _file.path(); }
    /// The folders the file is tried in, in order; the user data folder and the fallback by
    /// default. For tests.
    void set_log_dirs(std::vector<std::string> dirs) { _log_dirs = std::move(dirs); }

    /// The report's number form: whole when within rounding of one (any magnitude, no integer
    /// cast), else two decimals without trailing zeros.
    static std::string format_number(double value);
    /// "+" or "-" and the absolute value in the report's number form.
    static std::string format_signed(double value);
    /// Display name, else catalogue id, else `fallback`; "name (catalog)" when both differ.
    static std::string item_label(const Item* item, const std::string& fallback);

private:
    struct BallRecord {
        std::string ball_id;
        std::string catalog_id;
        std::string label;
        int64_t node_instance_id = 0;
        std::string generated_by_item_id;
        int64_t generated_by_action_id = 0;
        bool landed = false;
        std::string landed_bucket;
    };
    struct SourceTotal {
        std::string key;
        std::string source_item_id;
        std::string source_catalog_id;
        std::string source_label;
        double delta = 0.0;
        int64_t entry_count = 0;
    };

    /// `record_action_frame` of a frame with an action while a shot is recorded.
    void _record_action_frame(const ActionFrame& frame);
    BallRecord& register_ball(BallActor* ball, const Item* item, const std::string& generated_by_item_id = "",
                              int64_t generated_by_action_id = 0);
    void add_entry(eng::Dictionary entry);
    eng::Array related_action_ids(const eng::Dictionary& action, const std::string& source_item_id) const;
    eng::Dictionary build_record(double run_score) const;
    void print_report(const eng::Dictionary& record);
    void write_record(const eng::Dictionary& record);
    void open_log_file();
    void close_log_file();
    void clear_shot();

    bool _enabled = false;
    bool _active = false;
    int64_t _shot_index = 0;
    std::string _root_ball_id;
    std::string _root_ball_catalog_id;
    std::string _root_ball_label;
    int64_t _root_node_instance_id = 0;
    int64_t _pending_ball_count_after_drop = -1;
    std::vector<eng::Dictionary> _entries;
    std::vector<eng::Dictionary> _actions;
    std::vector<BallRecord> _balls;
    std::vector<SourceTotal> _source_totals;
    double _final_score_delta = 0.0;
    std::vector<std::string> _log_dirs;
    eng::PlainLogFile _file;
};

}  // namespace game
