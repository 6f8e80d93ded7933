/*
 * Buffers feedback requests in nine parallel columns, where one index across all of them is one
 * event; appending and erasing must therefore touch every column. The queue methods for texts and
 * item flights pass through `_admit`, which makes room by evicting from the fullest lane. `flush`
 * picks events round robin, hands them to the sink, merges scores on the way and then erases what
 * it took. Shakes bypass the columns and are kept as one pending maximum.
 */
#include "game/board/presentation/presentation_queue.h"

#include <algorithm>
#include <limits>

#include "engine/core/variant.h"
#include "game/board/runtime/shot_budget.h"

namespace game {

namespace {

eng::Vector2 vector_or(const eng::Variant& value, eng::Vector2 fallback) {
    return value.type() == eng::Variant::Type::VECTOR2 ? value.as_vector2() : fallback;
}

// Integers are accepted as well as floats, so a payload amount of 120 becomes 120.0; any other
// type counts as zero.
double number_or_zero(const eng::Variant& value) {
    if (value.type() == eng::Variant::Type::FLOAT || value.type() == eng::Variant::Type::INT) {
        return value.as_float();
    }
    return 0.0;
}

}  // namespace

void PresentationQueue::set_screen_shake_enabled(bool enabled) {
    _shake_enabled = enabled;
    // `_flush_pending` stays as it is; a flush that then finds no events and no shake delivers
    // nothing.
    if (!enabled) {
        _shake_pending = false;
        _shake_amplitude = 0.0;
        _shake_duration = 0.0;
    }
}

// Fields that a type does not use get neutral values, since each event must fill every column.
void PresentationQueue::queue_money_text(double amount, eng::Vector2 canvas_position) {
    _admit(PRESENTATION_EVENT_MONEY, amount, canvas_position, {}, false, eng::Color(1.0, 1.0, 1.0, 1.0), {},
           nullptr);
}

void PresentationQueue::queue_score_text(double amount, eng::Vector2 canvas_position, bool is_crit) {
    _admit(PRESENTATION_EVENT_SCORE, amount, canvas_position, {}, is_crit, eng::Color(1.0, 1.0, 1.0, 1.0), {},
           nullptr);
}

void PresentationQueue::queue_score_expression(const eng::Dictionary& payload) {
    // Amount and position are copied out for the columns, but the sink receives the whole payload.
    const double amount = number_or_zero(payload.get("final_amount"));
    const eng::Vector2 position = vector_or(payload.get("anchor_position"), eng::Vector2());
    _admit(PRESENTATION_EVENT_SCORE_EXPRESSION, amount, position, {}, false, eng::Color(1.0, 1.0, 1.0, 1.0),
           payload, nullptr);
}

void PresentationQueue::queue_feedback_text(const std::string& text, eng::Vector2 canvas_position,
                                            eng::Color color) {
    _admit(PRESENTATION_EVENT_FEEDBACK, 0.0, canvas_position, text, false, color, {}, nullptr);
}

void PresentationQueue::queue_item_fly_to_bag(const ItemRef& item, eng::Vector2 canvas_position) {
    // Stopped here because `flush` passes the item to the sink without a check.
    if (item == nullptr) {
        return;
    }
    _admit(PRESENTATION_EVENT_ITEM_TO_BAG, 0.0, canvas_position, {}, false, eng::Color(1.0, 1.0, 1.0, 1.0),
           {}, item);
}

void PresentationQueue::queue_screen_shake(double amplitude, double duration) {
    if (!_shake_enabled) {
        return;
    }
    _shake_pending = true;
    // Shakes of (4, 0.3) and (9, 0.1) merge into (9, 0.3), a pair that neither request asked for.
    _shake_amplitude = std::max(_shake_amplitude, amplitude);
    _shake_duration = std::max(_shake_duration, duration);
    _flush_pending = true;
}

void PresentationQueue::_admit(int type, double amount, eng::Vector2 position, std::string text, bool crit,
                               eng::Color color, eng::Dictionary payload, ItemRef item) {
    // Evicting before the append keeps the depth at 512 or less, and the new event is always
    // admitted, at the cost of an older one.
    if (depth() >= MAX_PRESENTATION_QUEUE_DEPTH) {
        _evict_one();
        if (_shot_budget != nullptr) {
            _shot_budget->record_presentation_events_dropped(1);
        }
    }
    _types.push_back(type);
    _amounts.push_back(amount);
    _positions.push_back(position);
    _texts.push_back(std::move(text));
    _crits.push_back(crit);
    _colors.push_back(color);
    _payloads.push_back(std::move(payload));
    _items.push_back(std::move(item));
    _frames.push_back(_frame);
    _flush_pending = true;
}

int PresentationQueue::_lane_of(int type) {
    // Keeps lane indices inside the per-type arrays: a type of 7 would land in lane 4, and -1 in
    // lane 0.
    return std::clamp(type, 0, PRESENTATION_EVENT_TYPE_COUNT - 1);
}

// Takes the oldest event of the most crowded lane, so a burst of one type pushes out its own kind
// first. With 400 scores, 100 money texts and 12 feedback texts queued, a score goes.
void PresentationQueue::_evict_one() {
    std::array<int, PRESENTATION_EVENT_TYPE_COUNT> counts{};
    for (const int type : _types) {
        ++counts[static_cast<size_t>(_lane_of(type))];
    }
    // Strictly greater, scanning upward: among equal counts the lowest type loses.
    int loser = 0;
    for (int lane = 1; lane < PRESENTATION_EVENT_TYPE_COUNT; ++lane) {
        if (counts[static_cast<size_t>(lane)] > counts[static_cast<size_t>(loser)]) {
            loser = lane;
        }
    }
    // Events are appended at the back and erasing keeps their order, so the first match is the
    // oldest.
    for (size_t i = 0; i < _types.size(); ++i) {
        if (_lane_of(_types[i]) == loser) {
            _erase_at(i);
            ++_evicted;
            return;
        }
    }
}

// Removes one event from all columns and shifts the later ones down by one, so indices above
// `index` are stale afterwards.
void PresentationQueue::_erase_at(size_t index) {
    const auto at = [index](auto& column) {
        column.erase(column.begin() + static_cast<std::ptrdiff_t>(index));
    };
    at(_types);
    at(_amounts);
    at(_positions);
    at(_texts);
    at(_crits);
    at(_colors);
    at(_payloads);
    at(_items);
    at(_frames);
}

// Folds a score into the nearest text of this flush, opens a new text while fewer than three
// exist, or else adds it to the first.
void PresentationQueue::_merge_score(double amount, eng::Vector2 position, bool crit) {
    int nearest = -1;
    double nearest_distance = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < _merged.size(); ++i) {
        const double distance = (position - _merged[i].position).length_squared();
        if (distance < nearest_distance) {
            nearest_distance = distance;
            nearest = static_cast<int>(i);
        }
    }
    MergedScore* target = nullptr;
    // Distances are compared squared, so the limit is 72 * 72 = 5184; a score exactly 72 away
    // still merges.
    if (nearest >= 0 && nearest_distance <= SCORE_TEXT_COMPACT_RADIUS * SCORE_TEXT_COMPACT_RADIUS) {
        target = &_merged[static_cast<size_t>(nearest)];
    } else if (static_cast<int>(_merged.size()) < MAX_SCORE_TEXTS_PER_FLUSH) {
        _merged.push_back({amount, position, 1, crit});
        return;
    } else {
        // Out of texts and nothing near: the first text of the flush takes the surplus.
        target = &_merged.front();
    }
    target->count += 1;
    target->amount += amount;
    // A running mean, which needs `count` raised first. Scores at x = 0 and 30 give 15; a third at
    // 60 gives 15 + (60 - 15) / 3 = 30. Later scores are measured from this moved point.
    target->position = target->position + (position - target->position) * (1.0 / target->count);
    target->crit = target->crit || crit;
}

int PresentationQueue::flush(PresentationSink& sink) {
    _flush_pending = false;
    // The shake is copied and cleared before anything is delivered, so one requested by the sink
    // during this flush is kept for the next.
    const bool shake_pending = _shake_pending;
    const double shake_amplitude = _shake_amplitude;
    const double shake_duration = _shake_duration;
    _shake_pending = false;
    _shake_amplitude = 0.0;
    _shake_duration = 0.0;
    _merged.clear();

    const int take = std::min(depth(), MAX_PRESENTATION_EVENTS_PER_FLUSH);
    // Each lane lists its events' column indices in queue order, so the oldest of a type is taken
    // first.
    std::array<std::vector<size_t>, PRESENTATION_EVENT_TYPE_COUNT> lanes;
    for (size_t i = 0; i < _types.size(); ++i) {
        lanes[static_cast<size_t>(_lane_of(_types[i]))].push_back(i);
    }
    std::array<size_t, PRESENTATION_EVENT_TYPE_COUNT> next{};
    std::vector<size_t> selected;
    selected.reserve(static_cast<size_t>(take));
    // Takes one event per turn and skips empty lanes. With the cursor at 0, 100 money texts and 2
    // scores, the order is money, score, money, score, then money only: 94 money texts and 2
    // scores go, 6 money texts stay.
    while (static_cast<int>(selected.size()) < take) {
        bool found = false;
        for (int step = 0; step < PRESENTATION_EVENT_TYPE_COUNT; ++step) {
            const int lane = (_cursor + step) % PRESENTATION_EVENT_TYPE_COUNT;
            auto& queued = lanes[static_cast<size_t>(lane)];
            size_t& position = next[static_cast<size_t>(lane)];
            if (position < queued.size()) {
                selected.push_back(queued[position]);
                ++position;
                // The cursor outlives the flush, so the next one starts at the lane after the last
                // one served and low lanes gain no lasting advantage.
                _cursor = (lane + 1) % PRESENTATION_EVENT_TYPE_COUNT;
                found = true;
                break;
            }
        }
        if (!found) {
            break;
        }
    }

    for (const size_t index : selected) {
        // An event stamped in frame 10 and taken in frame 13 waited 3 frames; one taken in its own
        // frame waited 0.
        const int64_t wait = _frame - _frames[index];
        _max_wait = std::max(_max_wait, wait);
        auto& by_type = _max_wait_by_type[static_cast<size_t>(_lane_of(_types[index]))];
        by_type = std::max(by_type, wait);
        switch (_lane_of(_types[index])) {
            case PRESENTATION_EVENT_MONEY:
                sink.money_text(_amounts[index], _positions[index]);
                break;
            case PRESENTATION_EVENT_SCORE:
                // Scores are only gathered here and reach the sink after the loop, when their sums
                // and positions are final.
                _merge_score(_amounts[index], _positions[index], _crits[index]);
                break;
            case PRESENTATION_EVENT_FEEDBACK:
                sink.feedback_text(_texts[index], _positions[index], _colors[index]);
                break;
            case PRESENTATION_EVENT_SCORE_EXPRESSION:
                sink.score_expression(_payloads[index]);
                break;
            default: {
                // Works on a copy, which gets the event's position added under the key the sink is
                // given.
                eng::Dictionary payload = _payloads[index];
                payload.set("anchor_position", _positions[index]);
                sink.item_to_bag(_items[index], payload);
                break;
            }
        }
    }
    for (const MergedScore& merged : _merged) {
        sink.score_text(merged.amount, merged.position, merged.crit);
    }

    std::vector<size_t> removed = selected;
    // `selected` is in round robin order. Erasing must go from the highest index down, because
    // each erase shifts the events behind it: removing 2 before 5 would leave the wrong event at
    // 5.
    std::sort(removed.begin(), removed.end());
    for (auto it = removed.rbegin(); it != removed.rend(); ++it) {
        _erase_at(*it);
    }
    // A backlog is spread over flushes: 250 events leave as 96, 96 and 58.
    if (!_types.empty()) {
        _flush_pending = true;
    }
    // The shake is outside the event budget and is not part of the returned count.
    if (shake_pending) {
        sink.screen_shake(shake_amplitude, shake_duration);
    }
    return static_cast<int>(selected.size());
}

// The counts describe the queue as it is now, while the waits are the highest seen since the last
// metrics reset.
eng::Dictionary PresentationQueue::debug_metrics() const {
    eng::Dictionary counts;
    eng::Array waits;
    std::array<int64_t, PRESENTATION_EVENT_TYPE_COUNT> by_type{};
    for (const int type : _types) {
        ++by_type[static_cast<size_t>(_lane_of(type))];
    }
    for (int lane = 0; lane < PRESENTATION_EVENT_TYPE_COUNT; ++lane) {
        counts.set(static_cast<int64_t>(lane), by_type[static_cast<size_t>(lane)]);
        waits.push_back(_max_wait_by_type[static_cast<size_t>(lane)]);
    }
    eng::Dictionary metrics;
    metrics.set("depth", static_cast<int64_t>(depth()));
    metrics.set("capacity", static_cast<int64_t>(MAX_PRESENTATION_QUEUE_DEPTH));
    metrics.set("counts_by_type", counts);
    metrics.set("max_wait_frames", _max_wait);
    metrics.set("max_wait_frames_by_type", waits);
    return metrics;
}

// Clears the wait maxima only; the eviction count, the cursor and the queued events stay.
void PresentationQueue::reset_debug_metrics() {
    _max_wait = 0;
    _max_wait_by_type.fill(0);
}

int PresentationQueue::type_at(int index) const {
    return index >= 0 && index < depth() ? _types[static_cast<size_t>(index)] : -1;
}

double PresentationQueue::amount_at(int index) const {
    // 0.0 can also be a real amount; `type_at` returning -1 tells an index out of range apart.
    return index >= 0 && index < depth() ? _amounts[static_cast<size_t>(index)] : 0.0;
}

}  // namespace game
