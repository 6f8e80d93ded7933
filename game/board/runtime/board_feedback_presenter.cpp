/*
 * Turns scores, money, texts and effects into signals on one BoardEvents stream, or, for visual
 * effects, into requests on the linked event bus. The most involved path is a landing:
 * show_landing_score merges the result's animation terms with entries from the settlement's score
 * trace, drops repeats, and picks either a plain number or a term-by-term expression whose running
 * totals come from stage_terms. Linked objects are checked for null before use, so a missing one
 * costs a position, a log line or an effect rather than a crash. setup points _events at a usable
 * stream, and the emitting methods dereference it without a check.
 */
#include "game/board/runtime/board_feedback_presenter.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/array.h"
#include "engine/core/object_id.h"
#include "engine/core/translation.h"
#include "game/actions/action_frame.h"
#include "game/actions/action_result.h"
#include "game/actions/board/run_catalog.h"
#include "game/actions/gameplay_action.h"
#include "game/actions/score/score_modifier_entry.h"
#include "game/actions/score/score_settlement.h"
#include "game/actions/score/score_trace.h"
#include "game/board/actors/peg_field_controller.h"
#include "game/board/runtime/board_runtime_host.h"
#include "game/core/score_lane.h"
#include "game/core/test_logger.h"
#include "game/items/ball_actor.h"
#include "game/items/ball_item.h"
#include "game/items/bucket_actor.h"
#include "game/items/bucket_item.h"
#include "game/items/peg_actor.h"
#include "game/items/peg_item.h"
#include "game/itemtext/item_text.h"
#include "game/run/game_event_bus.h"
#include "game/run/game_state.h"

namespace game {
namespace {

// The exact point (0, 0) stands for "no position found" in the lookups below, so a source that
// really sits there is treated as not found.
bool is_origin(eng::Vector2 point) {
    return point.x == 0.0f && point.y == 0.0f;
}

struct LaneKind {
    const char* lane;
    int64_t order;
    const char* kind;
};

// Only entries on these lanes become terms of a landing's expression. The order column sorts them:
// additions to the base come first, multipliers next, overrides last. The gaps between the numbers
// have no effect, as only their relative order is compared.
constexpr LaneKind EXPRESSION_LANES[] = {
    {ScoreLane::BUCKET_BASE_SCORE_ADD, 10, "base_score"},
    {ScoreLane::BUCKET_MONEY_VALUE_ADD, 20, "base_score"},
    {ScoreLane::BUCKET_BASE_MULTIPLIER, 25, "multiplier"},
    {ScoreLane::BUCKET_EXTRA_MULTIPLIER, 30, "multiplier"},
    {ScoreLane::BUCKET_BASE_SCORE_OVERRIDE, 110, "base_score"},
    {ScoreLane::BUCKET_MONEY_VALUE_OVERRIDE, 111, "base_score"},
};

// Compares lane names by content. The result points into the static table, so it stays valid; null
// means the lane has no place in the expression.
const LaneKind* expression_lane(const std::string& lane) {
    for (const LaneKind& row : EXPRESSION_LANES) {
        if (lane == row.lane) {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace

void BoardFeedbackPresenter::setup(BoardEvents* events) {
    // A null stream is replaced by the presenter's own _unwired one, which lets the emits go
    // without null checks. The pointer is not owned, so the given stream has to outlive its use
    // here.
    _events = events != nullptr ? events : &_unwired;
}

// ---- score ------------------------------------------------------------------------------------

// Inlined into the scores shown: every hit's score asks, and with nobody to shake, the shake is
// not worked out.
[[gnu::always_inline]] inline void BoardFeedbackPresenter::_shake(double amount) {
    if (_events->score_shake.listener_count() == 0) {
        return;
    }
    const Shake shake = shake_for_amount(amount);
    if (shake.amplitude > 0.0) {
        _events->score_shake.emit(shake.amplitude, shake.duration);
    }
}

void BoardFeedbackPresenter::show_score(double amount, eng::Vector2 position, bool is_crit) {
    _events->score_text.emit(amount, position, is_crit);
    _shake(amount);
}

// Finds where a term should appear to come from. A peg is looked up through the peg field, a ball
// or bucket item uses the actor of this landing, and whatever cannot be placed uses the fallback:
// the ball, else the bucket, else the origin.
eng::Vector2 BoardFeedbackPresenter::_term_source_position(const ItemRef& source_item,
                                                           const std::string& source_item_id, BallActor* ball,
                                                           BucketActor* bucket) const {
    auto fallback = [&]() {
        if (ball != nullptr) {
            return ball->get_global_position();
        }
        if (bucket != nullptr) {
            return bucket->get_global_position();
        }
        return eng::Vector2(0.0f, 0.0f);
    };
    PegFieldController* pegs = _links.pegs;
    if (!source_item) {
        // With no item object the id alone may still identify a peg, so the field is asked with a
        // null item before giving up.
        if (!source_item_id.empty() && pegs != nullptr) {
            const eng::Vector2 found = pegs->get_source_position_for_peg_item(nullptr, source_item_id);
            if (!is_origin(found)) {
                return found;
            }
        }
        return fallback();
    }
    if (auto peg_item = std::dynamic_pointer_cast<PegItem>(source_item)) {
        if (pegs != nullptr) {
            const eng::Vector2 found = pegs->get_source_position_for_peg_item(peg_item, source_item_id);
            if (!is_origin(found)) {
                return found;
            }
        } else if (!is_origin(peg_item->global_peg_position)) {
            // The position stored on the item is read only when no peg field is linked. When a
            // field is linked but finds nothing, the fallback is used instead.
            return peg_item->global_peg_position;
        }
        return fallback();
    }
    if (std::dynamic_pointer_cast<BallItem>(source_item) && ball != nullptr) {
        return ball->get_global_position();
    }
    if (std::dynamic_pointer_cast<BucketItem>(source_item) && bucket != nullptr) {
        return bucket->get_global_position();
    }
    return fallback();
}

// Whole values lose their decimals and others keep up to two: 2.0 gives "x2", 1.5 is formatted as
// "1.50" and trimmed to "x1.5".
std::string BoardFeedbackPresenter::multiplier_label(double value) {
    const double rounded = std::round(value);
    if (eng::is_equal_approx(value, rounded)) {
        return fmt::format("x{}", static_cast<int64_t>(rounded));
    }
    std::string text = fmt::format("{:.2f}", value);
    while (!text.empty() && text.back() == '0') {
        text.pop_back();
    }
    // Reached when rounding to two places leaves only zeros: 10.001 becomes "10.00", then "10.",
    // then "10". The point also stops the loop above from eating the zero of the 10.
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    return "x" + text;
}

// Halves round away from zero, so 12.5 gives "+13" and -12.5 gives "-13". The minus comes from the
// number itself; only the plus has to be added.
std::string BoardFeedbackPresenter::base_label(double value) {
    const auto whole = static_cast<int64_t>(eng::round_half_away(value));
    return value >= 0.0 ? fmt::format("+{}", whole) : fmt::format("{}", whole);
}

// Gives each term the total the display should have reached after it. With base terms +10 and +20,
// a multiplier of 2 and a final amount of 60, the targets are 10, 30 and 60. Terms are applied in
// list order, so callers must pass them already ordered.
std::vector<eng::Dictionary> BoardFeedbackPresenter::stage_terms(const std::vector<eng::Dictionary>& terms,
                                                                 double start_amount, double final_amount) {
    std::vector<eng::Dictionary> staged;
    staged.reserve(terms.size());
    bool any_base = false;
    for (const eng::Dictionary& term : terms) {
        any_base = any_base || term.get("kind", "").as_string() == "base_score";
    }
    // Base terms build the total up from zero. Without them the multipliers need something to act
    // on, so counting begins at start_amount: 30 with a multiplier of 2 reaches 60.
    double running = any_base ? 0.0 : start_amount;
    const bool negative = final_amount < 0.0;
    double magnitude = std::fabs(running);
    for (const eng::Dictionary& term : terms) {
        eng::Dictionary copy = term;
        const bool is_base = term.get("kind", "").as_string() == "base_score";
        const double value = term.get("value", 0.0).as_float();
        if (!negative) {
            running = is_base ? running + value : running * value;
            // Keeps an intermediate total from passing the final amount, which would make the
            // count run back down at the end.
            running = std::min(running, final_amount);
            copy.set("target_amount", running);
        } else {
            // A negative result is staged on absolute values and negated afterwards, so the total
            // moves steadily away from zero: -10 and -20 with a final amount of -30 give -10, then
            // -30.
            magnitude = is_base ? magnitude + std::fabs(value) : magnitude * std::fabs(value);
            magnitude = std::min(magnitude, std::fabs(final_amount));
            copy.set("target_amount", -magnitude);
        }
        staged.push_back(std::move(copy));
    }
    if (!staged.empty()) {
        // The last step is pinned to the real amount, because the terms need not multiply out to
        // it exactly.
        staged.back().set("target_amount", final_amount);
    }
    return staged;
}

// Shows a landing as an expression when its terms are worth reading, otherwise as a plain number.
// Both the ball and the bucket must be in the action's payload; without either, show_score handles
// the text and the shake.
void BoardFeedbackPresenter::show_landing_score(double amount, eng::Vector2 position, bool is_crit,
                                                const ActionFrame& frame) {
    BallActor* ball = frame.action ? frame.action->get_payload("ball").actor<BallActor>() : nullptr;
    BucketActor* bucket = frame.action ? frame.action->get_payload("bucket").actor<BucketActor>() : nullptr;
    if (ball == nullptr || bucket == nullptr) {
        show_score(amount, position, is_crit);
        return;
    }
    std::vector<eng::Dictionary> terms;
    // The conditional yields a temporary copy, which the loop keeps alive; a frame without a
    // result gives an empty list.
    for (const eng::Dictionary& term :
         frame.result ? frame.result->animation_terms : std::vector<eng::Dictionary>{}) {
        terms.push_back(term);
    }
    struct Built {
        int64_t order;
        eng::Dictionary term;
    };
    std::vector<Built> built;
    if (frame.settlement && frame.settlement->trace) {
        for (const ScoreModifierEntryRef& entry : frame.settlement->trace->entries) {
            // A zero value is skipped on multiplier lanes too, so a trace entry never brings a
            // factor of zero into the product below.
            if (!entry || eng::is_equal_approx(entry->value, 0.0)) {
                continue;
            }
            const LaneKind* lane = expression_lane(entry->lane);
            if (lane == nullptr) {
                continue;
            }
            const bool multiplier = std::string(lane->kind) == "multiplier";
            std::string item_id = entry->source_item_id;
            std::string catalog_id = entry->source_catalog_id;
            // Ids written on the entry take precedence; the source item only fills in the blank
            // ones.
            if (item_id.empty() && entry->source_item) {
                item_id = entry->source_item->id();
            }
            if (catalog_id.empty() && entry->source_item) {
                catalog_id = entry->source_item->catalog_id;
            }
            std::string style = "base";
            if (multiplier) {
                // An entry inherited from a stat modifier names its source by catalogue id only.
                const ItemRef source = entry->source_item ? entry->source_item
                                       : (_links.catalog != nullptr && !catalog_id.empty())
                                           ? _links.catalog->get_item_template(catalog_id)
                                           : nullptr;
                // A multiplier looks critical if the whole landing was a crit or if its own source
                // asks for that style. Base terms keep the "base" style either way.
                const bool critical_source = source && source->crit_styled_multipliers;
                style = (is_crit || critical_source) ? "crit" : "normal";
            }
            eng::Dictionary term;
            term.set("kind", lane->kind);
            term.set("style", style);
            term.set("label", multiplier ? multiplier_label(entry->value) : base_label(entry->value));
            term.set("value", entry->value);
            term.set("source_position", _term_source_position(entry->source_item, item_id, ball, bucket));
            term.set("source_item_id", item_id);
            term.set("source_catalog_id", catalog_id);
            built.push_back({lane->order, std::move(term)});
        }
    }
    // A stable sort, so entries on the same lane stay in the order the trace recorded them. Only
    // trace terms are sorted; the result's own terms remain ahead of them.
    std::stable_sort(built.begin(), built.end(),
                     [](const Built& a, const Built& b) { return a.order < b.order; });
    for (Built& candidate : built) {
        const std::string kind = candidate.term.get("kind").as_string();
        const double value = candidate.term.get("value").as_float();
        const std::string item_id = candidate.term.get("source_item_id").as_string();
        const std::string catalog_id = candidate.term.get("source_catalog_id").as_string();
        bool duplicate = false;
        // Terms match when kind and value agree and they share an item id or a catalogue id, or
        // when both lack an item id. Since accepted terms join this same list, a trace entry is
        // also compared with the trace entries accepted before it.
        for (const eng::Dictionary& existing : terms) {
            if (existing.get("kind", "").as_string() != kind ||
                !eng::is_equal_approx(existing.get("value", 0.0).as_float(), value)) {
                continue;
            }
            const std::string existing_item = existing.get("source_item_id", "").as_string();
            const std::string existing_catalog = existing.get("source_catalog_id", "").as_string();
            if ((!item_id.empty() && item_id == existing_item) ||
                (!catalog_id.empty() && catalog_id == existing_catalog) ||
                (item_id.empty() && existing_item.empty())) {
                duplicate = true;
                break;
            }
        }
        if (!duplicate) {
            terms.push_back(std::move(candidate.term));
        }
    }
    const double target = _round_target();
    // Small means under one percent of the round's target, for example under 30 when the target is
    // 3000, or under 50 when there is no target. A negative amount therefore counts as small.
    const bool small = target > 0.0 ? amount < target * 0.01 : amount < 50.0;
    bool has_real_multiplier = false;
    double product = 1.0;
    for (const eng::Dictionary& term : terms) {
        if (term.get("kind", "").as_string() == "multiplier") {
            const double value = term.get("value", 1.0).as_float();
            product *= value;
            // A factor of 1 changes nothing, so on its own it does not earn a small score the full
            // expression.
            has_real_multiplier = has_real_multiplier || !eng::is_equal_approx(value, 1.0);
        }
    }
    if (small && !has_real_multiplier) {
        _events->score_text.emit(amount, position, is_crit);
    } else {
        // Works back to the amount before multipliers: 60 with factors 2 and 1.5 starts at 20. A
        // product of zero or less cannot be undone this way, so the final amount is used.
        const double start = product > 0.0 ? amount / product : amount;
        eng::Dictionary payload;
        payload.set("start_amount", start);
        payload.set("final_amount", amount);
        payload.set("display_negative", amount < 0.0);
        payload.set("anchor_position", position);
        payload.set("target_score", target);
        eng::Array staged;
        for (eng::Dictionary& term : stage_terms(terms, start, amount)) {
            staged.push_back(eng::Variant(std::move(term)));
        }
        payload.set("terms", eng::Variant(std::move(staged)));
        _events->score_expression.emit(payload);
    }
    // Covers both branches above; the early return needs no shake here because show_score makes
    // its own.
    _shake(amount);
}

// Goes through show_feedback_text, so the words are also recorded for a scenario and get the usual
// text offset.
void BoardFeedbackPresenter::show_speed_score(double amount, eng::Vector2 position) {
    show_feedback_text(ItemText::feedback_base_score_text(amount), position,
                       ItemText::feedback_speed_score_color());
    _shake(amount);
    _events->haptic.emit(amount);
}

BoardFeedbackPresenter::Shake BoardFeedbackPresenter::shake_for_amount(double amount) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // amounts, before the square root.
    if (!(amount > 0.0)) {
        return {};
    }
    // The square root makes small scores noticeable: a quarter of SCREEN_SHAKE_FULL_SCORE already
    // gives t = 0.5, halfway between the minimum and maximum. Larger scores are held at 1.
    const double t = eng::clamp(std::sqrt(amount) / std::sqrt(SCREEN_SHAKE_FULL_SCORE), 0.0, 1.0);
    return {SCREEN_SHAKE_MIN_AMPLITUDE + (SCREEN_SHAKE_MAX_AMPLITUDE - SCREEN_SHAKE_MIN_AMPLITUDE) * t,
            SCREEN_SHAKE_MIN_DURATION + (SCREEN_SHAKE_MAX_DURATION - SCREEN_SHAKE_MIN_DURATION) * t};
}

// Zero stands for "no target", which show_landing_score answers with its fixed threshold.
double BoardFeedbackPresenter::_round_target() const {
    GameState* state = _links.host != nullptr ? _links.host->get_game_state() : nullptr;
    return state ? state->target_score : 0.0;
}

void BoardFeedbackPresenter::emit_money_text(double amount, eng::Vector2 position) {
    _events->money_text.emit(amount, position);
}

// ---- texts and effects --------------------------------------------------------------------------

void BoardFeedbackPresenter::show_feedback_text(const std::string& text, eng::Vector2 position,
                                                eng::Color color) {
    // A scenario reads the words the player saw, in the language they were shown in.
    if (TestLogger* logger = _links.host != nullptr ? _links.host->recording_test_logger() : nullptr) {
        logger->event("feedback_text", eng::Dictionary{{"text", text}});
    }
    // The signal takes its text by value: with nobody to show it to, no copy of it is made.
    if (_events->feedback_text.listener_count() != 0) {
        _events->feedback_text.emit(text, position + FEEDBACK_TEXT_OFFSET, color);
    }
}

void BoardFeedbackPresenter::show_multiplier_text(double multiplier, eng::Vector2 position) {
    // With no scenario reading the words and nobody showing them, the text is not even built: a
    // hit on a multiplier peg shows one.
    if (_events->feedback_text.listener_count() == 0 &&
        (_links.host == nullptr || _links.host->recording_test_logger() == nullptr)) {
        return;
    }
    show_feedback_text(ItemText::feedback_multiplier_text(multiplier), position,
                       ItemText::feedback_multiplier_color());
}

eng::Vector2 BoardFeedbackPresenter::get_coin_flip_feedback_position(eng::Vector2 position) {
    return position + COIN_FLIP_FEEDBACK_OFFSET;
}

std::string BoardFeedbackPresenter::format_compact_number(double value) {
    const double rounded = std::round(value);
    if (eng::is_equal_approx(value, rounded)) {
        return fmt::format("{}", static_cast<int64_t>(rounded));
    }
    return fmt::format("{:.1f}", value);
}

std::string BoardFeedbackPresenter::tr_feedback(const std::string& key) {
    const std::string text = eng::Translation::instance().tr(key);
    // An empty translation falls back to the key, so a missing text shows up as its key instead of
    // as nothing.
    return text.empty() ? key : text;
}

VfxHandleRef BoardFeedbackPresenter::emit_vfx(const std::string& vfx_id, eng::Vector2 position,
                                              const eng::Dictionary& params, bool await_completion) {
    // With nobody to play it and no handle asked for, a request would be made only to be dropped:
    // a board without effect layers (every headless run) skips the copy of its parameters.
    if (!plays_vfx(await_completion)) {
        return nullptr;
    }
    // The bus needs no check here: plays_vfx has already returned false for a null one.
    return _links.event_bus->emit_vfx(vfx_id, position, params, await_completion);
}

// An awaited effect is requested even with no listener, because its caller wants the handle back.
// Callers can ask this first to avoid preparing parameters for an effect that would be dropped.
bool BoardFeedbackPresenter::plays_vfx(bool await_completion) const {
    return _links.event_bus != nullptr &&
           (await_completion || _links.event_bus->vfx_requested.listener_count() > 0);
}

void BoardFeedbackPresenter::request_hud_update(bool animate_score) {
    _events->hud_update.emit(animate_score);
}

}  // namespace game
