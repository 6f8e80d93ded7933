#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/dictionary.h"
#include "engine/core/math.h"
#include "game/board/presentation/presentation_sink.h"
#include "game/items/item.h"

namespace game {

class ShotBudget;

/// The play screen's buffer between the board's feedback requests and the event bus: money,
/// score, feedback texts, score expressions and item flights are admitted into a bounded queue
/// (fair eviction when full) and flushed once per rendered frame under a budget, with score
/// texts merged by place and every shake since the last flush merged into one.
///
/// Owned by the play screen, one per screen; nothing resets between shots. Requests may come
/// from physics callbacks and the action pump; they only append and set flags. Columns are kept
/// in parallel so that a burst of hundreds of events allocates no record per event.
class PresentationQueue {
public:
    static constexpr int MAX_PRESENTATION_QUEUE_DEPTH = 512;
    static constexpr int MAX_PRESENTATION_EVENTS_PER_FLUSH = 96;
    static constexpr int MAX_SCORE_TEXTS_PER_FLUSH = 3;
    static constexpr double SCORE_TEXT_COMPACT_RADIUS = 72.0;
    static constexpr int PRESENTATION_EVENT_MONEY = 0;
    static constexpr int PRESENTATION_EVENT_SCORE = 1;
    static constexpr int PRESENTATION_EVENT_FEEDBACK = 2;
    static constexpr int PRESENTATION_EVENT_SCORE_EXPRESSION = 3;
    static constexpr int PRESENTATION_EVENT_ITEM_TO_BAG = 4;
    static constexpr int PRESENTATION_EVENT_TYPE_COUNT = 5;

    /// Not owned; may be null. Every eviction is reported to it as one dropped event.
    void set_shot_budget(ShotBudget* budget) { _shot_budget = budget; }
    /// The rendered-frame number stamped on admitted events (wait statistics only).
    void set_frame(int64_t frame) { _frame = frame; }
    /// While off, shake requests are ignored; switching off drops a pending shake.
    void set_screen_shake_enabled(bool enabled);

    void queue_money_text(double amount, eng::Vector2 canvas_position);
    void queue_score_text(double amount, eng::Vector2 canvas_position, bool is_crit = false);
    /// Amount from "final_amount" (0 when missing), position from "anchor_position" (origin).
    void queue_score_expression(const eng::Dictionary& payload);
    void queue_feedback_text(const std::string& text, eng::Vector2 canvas_position,
                             eng::Color color = eng::Color(1.0, 1.0, 1.0, 1.0));
    /// Ignored for a null item.
    void queue_item_fly_to_bag(const ItemRef& item, eng::Vector2 canvas_position);
    /// Keeps the larger amplitude and, independently, the larger duration.
    void queue_screen_shake(double amplitude = 0.0, double duration = 0.0);

    bool is_flush_pending() const { return _flush_pending; }
    /// Takes at most 96 events round robin over the five lanes, delivers them to `sink`, then
    /// the merged score texts, then one shake. Requests a further flush when events remain.
    /// Returns the number of events taken.
    int flush(PresentationSink& sink);

    int depth() const { return static_cast<int>(_types.size()); }
    int cursor() const { return _cursor; }
    int64_t evicted_count() const { return _evicted; }
    /// {"depth", "capacity", "counts_by_type", "max_wait_frames", "max_wait_frames_by_type"}.
    eng::Dictionary debug_metrics() const;
    void reset_debug_metrics();

    /// The event type of the queued event at `index` (queue order); -1 out of range.
    int type_at(int index) const;
    double amount_at(int index) const;

private:
    struct MergedScore {
        double amount = 0.0;
        eng::Vector2 position;
        int count = 0;
        bool crit = false;
    };

    void _admit(int type, double amount, eng::Vector2 position, std::string text, bool crit, eng::Color color,
                eng::Dictionary payload, ItemRef item);
    void _evict_one();
    void _erase_at(size_t index);
    void _merge_score(double amount, eng::Vector2 position, bool crit);
    static int _lane_of(int type);

    std::vector<int> _types;
    std::vector<double> _amounts;
    std::vector<eng::Vector2> _positions;
    std::vector<std::string> _texts;
    std::vector<bool> _crits;
    std::vector<eng::Color> _colors;
    std::vector<eng::Dictionary> _payloads;
    std::vector<ItemRef> _items;
    std::vector<int64_t> _frames;

    std::vector<MergedScore> _merged;
    ShotBudget* _shot_budget = nullptr;
    int64_t _frame = 0;
    int _cursor = 0;
    bool _flush_pending = false;
    bool _shake_enabled = true;
    bool _shake_pending = false;
    double _shake_amplitude = 0.0;
    double _shake_duration = 0.0;
    int64_t _evicted = 0;
    int64_t _max_wait = 0;
    std::array<int64_t, PRESENTATION_EVENT_TYPE_COUNT> _max_wait_by_type{};
};

}  // namespace game
