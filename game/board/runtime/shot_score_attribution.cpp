/*
 * Builds a report of where one shot's score came from and sends it to standard output, a log file
 * and the test logger. begin_shot opens the record and clears the one before; while it is open,
 * spawns, landings and action frames fill the lists of balls, actions and entries, and add_entry
 * keeps a total per source. end_shot closes the shot, lets build_record turn the lists into one
 * dictionary and hands that to the outputs. Recording needs both _enabled and _active, so calls
 * outside an open shot add nothing.
 */
#include "game/board/runtime/shot_score_attribution.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "engine/core/array.h"
#include "engine/core/clock.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/object_id.h"
#include "engine/core/paths.h"
#include "engine/scene/node.h"
#include "game/actions/action_frame.h"
#include "game/actions/commands/add_score_command.h"
#include "game/core/score_lane.h"
#include "game/core/test_logger.h"
#include "game/items/ball_actor.h"
#include "game/items/ball_item.h"
#include "game/items/bucket_actor.h"
#include "game/items/bucket_item.h"
#include "game/items/peg_actor.h"
#include "game/items/peg_item.h"

namespace game {

namespace {

constexpr const char* LOG_CLASS = "ShotScoreAttribution";
// Whole-number tolerance of the report's numbers.
constexpr double WHOLE_TOLERANCE = 1e-6;

// Gives 0 for a null ball and for an actor that is not an eng::Object, since the cast yields null
// in both cases.
int64_t node_instance_id(const BallActor* ball) {
    const auto* object = dynamic_cast<const eng::Object*>(ball);
    return object != nullptr ? object->id().to_int() : 0;
}

/// The item's stored instance id; reading `id()` would hand an id out for good, and a report
/// must not change what the game saves.
std::string stored_id(const Item* item) {
    return item != nullptr ? item->item_instance_id : std::string();
}

std::string catalog_of(const Item* item) {
    return item != nullptr ? item->catalog_id : std::string();
}

// Picks the most readable text: the item's own label, then the catalogue id, then the instance id,
// then "system". source_key_of prefers the ids the other way round because it has to tell sources
// apart.
std::string source_label_of(const Item* item, const std::string& item_id, const std::string& catalog_id) {
    if (item != nullptr) {
        return ShotScoreAttribution::item_label(item, "source");
    }
    if (!catalog_id.empty()) {
        return catalog_id;
    }
    return !item_id.empty() ? item_id : std::string("system");
}

// The instance id comes first so that two items with the same catalogue id keep separate totals.
// Entries with neither id share the one "system" total.
std::string source_key_of(const std::string& item_id, const std::string& catalog_id) {
    if (!item_id.empty()) {
        return item_id;
    }
    return !catalog_id.empty() ? catalog_id : std::string("system");
}

// Decides only whether value_summary writes a value with an "x". It takes in two lanes more than
// is_factor_lane, so it must not be used to pick the subtotal arithmetic.
bool is_multiplier_text_lane(const std::string& lane) {
    return lane == ScoreLane::PEG_MULTIPLIER_ADD || lane == ScoreLane::HIT_BASE_MULTIPLIER ||
           lane == ScoreLane::HIT_EXTRA_MULTIPLIER || lane == ScoreLane::BUCKET_BASE_MULTIPLIER ||
           lane == ScoreLane::BUCKET_EXTRA_MULTIPLIER || lane == ScoreLane::DESTROY_GROWTH_MULTIPLIER;
}

// In these lanes the value is the whole factor applied to the running subtotal: 1 changes nothing
// and 2 doubles it.
bool is_factor_lane(const std::string& lane) {
    return lane == ScoreLane::HIT_BASE_MULTIPLIER || lane == ScoreLane::HIT_EXTRA_MULTIPLIER ||
           lane == ScoreLane::BUCKET_BASE_MULTIPLIER || lane == ScoreLane::BUCKET_EXTRA_MULTIPLIER;
}

// In these lanes the value joins the subtotal as it is, whatever the entry's operation says.
bool is_plain_add_lane(const std::string& lane) {
    return lane == ScoreLane::HIT_BASE_SCORE_ADD || lane == ScoreLane::BUCKET_BASE_SCORE_ADD ||
           lane == ScoreLane::BUCKET_MONEY_VALUE_ADD;
}

// A stacked entry shows one stack's value, the count and the total: in a multiplier lane a unit of
// 0.5, 3 stacks and a value of 1.5 read "x0.5 x3 => x1.5". With one stack or fewer, or a unit
// value of 0, only the entry's value is shown.
std::string value_summary(const ScoreModifierEntry& entry) {
    const auto text = [&entry](double value) {
        return is_multiplier_text_lane(entry.lane)
                   ? std::string("x").append(ShotScoreAttribution::format_number(value))
                   : ScoreLane::value_text(entry.lane, value);
    };
    if (entry.trace_stack_count <= 1 || entry.trace_stack_unit_value == 0.0) {
        return ScoreLane::value_text(entry.lane, entry.value);
    }
    return text(entry.trace_stack_unit_value) + " x" + std::to_string(entry.trace_stack_count) + " => " +
           text(entry.value);
}

std::string text_of(const eng::Dictionary& record, const char* key) {
    return record.get(key).as_string();
}

/// A copy: `get` gives a temporary, so a reference into it would not outlive the statement.
eng::Array array_of(const eng::Dictionary& record, const char* key) {
    return record.get(key).as_array();
}

std::string join_path(const std::string& dir, const std::string& name) {
    if (dir.empty() || dir.back() == '/') {
        return dir + name;
    }
    return dir + "/" + name;
}

}  // namespace

ShotScoreAttribution::~ShotScoreAttribution() {
    close_log_file();
}

// Only the variable's presence counts, so setting it to "0" also gives true.
bool ShotScoreAttribution::wanted_by_environment() {
    return std::getenv(ENV_SWITCH) != nullptr;
}

// Switching off closes the log but leaves the open shot's lists and _active alone, so switching on
// again in mid-shot carries on with the same shot.
void ShotScoreAttribution::set_enabled(bool value) {
    _enabled = value;
    if (!value) {
        close_log_file();
        return;
    }
    // The is_open test lets repeated enabling keep the current file instead of starting another.
    if (log_to_file && !_file.is_open()) {
        open_log_file();
    }
}

// Empties the lists and the delta only. _active, the shot number and the root ball's fields are
// left for the caller to set.
void ShotScoreAttribution::clear_shot() {
    // Swapped with empty lists rather than cleared, so a dropped shot gives its storage back.
    std::vector<eng::Dictionary>().swap(_entries);
    std::vector<eng::Dictionary>().swap(_actions);
    std::vector<BallRecord>().swap(_balls);
    std::vector<SourceTotal>().swap(_source_totals);
    _final_score_delta = 0.0;
}

// Gives the shot up without a report: with _active lowered, a later end_shot returns at once. The
// shot number is not taken back, so reported numbers can have gaps.
void ShotScoreAttribution::drop_open_shot() {
    _active = false;
    clear_shot();
}

// Finds the ball's record by key or adds one. It is called again for the same ball by spawns,
// landings and action frames, so it must not add duplicates. The reference returned points into
// _balls and holds only until another ball is added or the list is cleared.
ShotScoreAttribution::BallRecord& ShotScoreAttribution::register_ball(BallActor* ball, const Item* item,
                                                                      const std::string& generated_by_item_id,
                                                                      int64_t generated_by_action_id) {
    const int64_t node_id = node_instance_id(ball);
    std::string key = stored_id(item);
    // Without a stored item id the ball is keyed by its node: node 42 gives "ball_instance_42".
    if (key.empty()) {
        key = "ball_instance_" + std::to_string(node_id);
    }
    auto found = std::find_if(_balls.begin(), _balls.end(),
                              [&key](const BallRecord& record) { return record.ball_id == key; });
    if (found == _balls.end()) {
        BallRecord record;
        record.ball_id = key;
        record.catalog_id = catalog_of(item);
        record.label = item_label(item, "ball");
        record.node_instance_id = node_id;
        record.generated_by_item_id = generated_by_item_id;
        record.generated_by_action_id = generated_by_action_id;
        _balls.push_back(std::move(record));
        return _balls.back();
    }
    // Lineage is filled in only where it is still missing. An action frame may register the ball
    // first without knowing its origin, and record_ball_spawn can then supply it; once known, the
    // origin is not replaced.
    if (found->generated_by_item_id.empty()) {
        found->generated_by_item_id = generated_by_item_id;
    }
    if (found->generated_by_action_id == 0) {
        found->generated_by_action_id = generated_by_action_id;
    }
    return *found;
}

void ShotScoreAttribution::begin_shot(BallActor* ball, int64_t pending_count) {
    if (!_enabled) {
        return;
    }
    // A shot still open at this point is discarded unreported, because the lists are cleared below
    // without a call to build_record.
    ++_shot_index;
    _active = true;
    _pending_ball_count_after_drop = pending_count;
    clear_shot();
    // Holding the shared pointer keeps the item alive while the raw pointer from it is read below.
    const std::shared_ptr<BallItem> item = ball != nullptr ? ball->item() : nullptr;
    _root_node_instance_id = node_instance_id(ball);
    _root_ball_id = stored_id(item.get());
    _root_ball_catalog_id = catalog_of(item.get());
    _root_ball_label = item_label(item.get(), "ball");
    // Must follow clear_shot, which would otherwise wipe the record. Being registered first also
    // puts the launched ball at the head of the report's lineage.
    register_ball(ball, item.get());
}

void ShotScoreAttribution::record_ball_spawn(BallActor* spawned_ball, const ItemRef& source_item,
                                             int64_t source_action_id) {
    if (!_enabled || !_active || spawned_ball == nullptr || !spawned_ball->item()) {
        return;
    }
    // A null source item gives an empty id, so the ball is still listed, with only the action id
    // to tell its origin.
    register_ball(spawned_ball, spawned_ball->item().get(), stored_id(source_item.get()), source_action_id);
}

void ShotScoreAttribution::record_ball_landed(BallActor* ball, BucketActor* bucket) {
    if (!_enabled || !_active || ball == nullptr || !ball->item()) {
        return;
    }
    // Registers the ball if nothing has done so yet, so a landing is recorded even for a ball
    // whose spawn was not reported.
    BallRecord& record = register_ball(ball, ball->item().get());
    record.landed = true;
    // Cleared first so that a ball landing a second time does not keep its former bucket when the
    // new one is null or has no usable name.
    record.landed_bucket.clear();
    if (bucket != nullptr) {
        const std::shared_ptr<BucketItem> item = bucket->bucket_item();
        // The catalogue id is preferred; the scene node's name stands in when the bucket has no
        // item or its item has no catalogue id.
        if (item && !item->catalog_id.empty()) {
            record.landed_bucket = item->catalog_id;
        } else if (const auto* node = dynamic_cast<const eng::Node*>(bucket)) {
            record.landed_bucket = node->get_name();
        }
    }
}

void ShotScoreAttribution::record_action_frame(const std::shared_ptr<ActionFrame>& frame) {
    // The resolver tells every frame, and nearly always nothing is recorded: the record is made
    // apart, so that a frame not recorded costs only this test.
    if (!_enabled || !_active || frame == nullptr || frame->action == nullptr) {
        return;
    }
    _record_action_frame(*frame);
}

// Builds the action record and its entries in locals and appends them to the shot's lists only at
// the end. related_action_ids therefore searches the actions recorded before this frame.
[[gnu::noinline]] void ShotScoreAttribution::_record_action_frame(const ActionFrame& frame) {
    const GameplayAction& action = *frame.action;

    // 1. The action record.
    BallActor* ball = action.payload.get("ball").actor<BallActor>();
    std::shared_ptr<BallItem> ball_item = ball != nullptr ? ball->item() : nullptr;
    // An action may carry the item without a ball actor, or an actor without an item; the
    // payload's "ball_item" then still identifies the ball.
    if (!ball_item) {
        ball_item = action.payload.get("ball_item").item<BallItem>();
    }
    std::string target_item_id;
    std::string target_catalog_id;
    // The peg is looked at first, so an action carrying both a peg and a bucket is recorded as
    // aimed at the peg. With neither, both target ids stay empty.
    if (auto* peg = action.payload.get("peg").actor<PegActor>()) {
        const std::shared_ptr<PegItem> peg_item = peg->peg_item();
        target_item_id = stored_id(peg_item.get());
        target_catalog_id = catalog_of(peg_item.get());
    } else if (auto* bucket = action.payload.get("bucket").actor<BucketActor>()) {
        const std::shared_ptr<BucketItem> bucket_item = bucket->bucket_item();
        target_item_id = stored_id(bucket_item.get());
        target_catalog_id = catalog_of(bucket_item.get());
    }
    eng::Dictionary record;
    record.set("action_id", action.action_id);
    record.set("parent_action_id", action.parent_action_id);
    record.set("root_action_id", action.root_action_id);
    record.set("chain_depth", action.chain_depth);
    record.set("action_type", action.action_type);
    record.set("source", action.source ? action.source->describe() : eng::Dictionary());
    record.set("ball_id", stored_id(ball_item.get()));
    record.set("ball_catalog_id", catalog_of(ball_item.get()));
    record.set("target_item_id", target_item_id);
    record.set("target_catalog_id", target_catalog_id);
    record.set("score", frame.result ? frame.result->score : 0.0);
    record.set("cash_capped", frame.result ? frame.result->cash_capped : 0.0);
    record.set("cash_uncapped", frame.result ? frame.result->cash_uncapped : 0.0);
    // The item alone is enough to list the ball; a record newly made that way has node id 0.
    if (ball != nullptr || ball_item) {
        register_ball(ball, ball_item.get());
    }

    // Reads the ball and target ids back from the record, so it may be called only after the
    // record is filled and before it is moved into _actions.
    const auto entry_head = [&record, &action]() {
        eng::Dictionary entry;
        entry.set("action_id", action.action_id);
        entry.set("parent_action_id", action.parent_action_id);
        entry.set("root_action_id", action.root_action_id);
        entry.set("chain_depth", action.chain_depth);
        entry.set("action_type", action.action_type);
        entry.set("ball_id", record.get("ball_id"));
        entry.set("ball_catalog_id", record.get("ball_catalog_id"));
        entry.set("action_target_item_id", record.get("target_item_id"));
        entry.set("action_target_catalog_id", record.get("target_catalog_id"));
        return entry;
    };

    std::vector<eng::Dictionary> new_entries;
    // 2. and 3. The settlement's entries by lane order, each with its share of the running subtotal.
    const ScoreSettlement* settlement = frame.settlement.get();
    // A settlement that is missing, unresolved or without a trace adds no lane entries; the action
    // itself is recorded all the same.
    if (settlement != nullptr && settlement->is_resolved() && settlement->trace != nullptr) {
        std::vector<ScoreModifierEntryRef> entries;
        for (const ScoreModifierEntryRef& entry : settlement->trace->entries) {
            if (entry != nullptr) {
                entries.push_back(entry);
            }
        }
        // Sorts a list of references, leaving the settlement's trace in its own order. The sort is
        // stable, so entries of the same lane keep the order they were traced in, which matters
        // because each delta depends on the subtotal before it.
        std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
            return ScoreLane::order(a->lane) < ScoreLane::order(b->lane);
        });
        double subtotal = 0.0;
        bool started = false;
        for (const ScoreModifierEntryRef& entry : entries) {
            const double v = entry->value;
            // Before the first entry there is nothing to multiply, so a leading multiplier works
            // on 1: a first factor of 3 gives a delta of 2 and a subtotal of 3. The flag is used
            // rather than a test for zero, so a subtotal that has come to 0 is still multiplied as
            // 0.
            const double base = started ? subtotal : 1.0;
            double delta = 0.0;
            // Each delta is how far the entry moves the running subtotal. A plain add of 10, then
            // a PEG_MULTIPLIER_ADD of 0.5, then a factor of 2 give deltas of 10, 5 and 15 and
            // subtotals of 10, 15 and 30.
            if (is_plain_add_lane(entry->lane)) {
                delta = v;
                subtotal += v;
            } else if (entry->lane == ScoreLane::PEG_MULTIPLIER_ADD) {
                // The value is what is added to a multiplier of 1, so 0.5 raises the subtotal by
                // half, where a factor lane would halve it.
                delta = base * (1.0 + v) - base;
                subtotal = base * (1.0 + v);
            } else if (is_factor_lane(entry->lane)) {
                delta = base * v - base;
                subtotal = base * v;
            } else {
                // Other lanes go by the entry's operation. An unknown operation leaves the delta
                // at 0 and the subtotal unchanged, but the entry is still listed.
                if (entry->operation == ScoreLane::OP_ADD) {
                    delta = v;
                } else if (entry->operation == ScoreLane::OP_MULTIPLY) {
                    delta = base * v - base;
                } else if (entry->operation == ScoreLane::OP_OVERRIDE) {
                    // An override's delta is the gap to the new value: overriding a subtotal of 30
                    // with 12 gives -18 and leaves 12.
                    delta = v - subtotal;
                }
                subtotal += delta;
            }
            started = true;

            eng::Dictionary out = entry_head();
            out.set("target_item_id", entry->target_item_id());
            out.set("target_catalog_id", entry->target_catalog_id());
            out.set("source_item_id", entry->source_item_id.text());
            out.set("source_catalog_id", entry->source_catalog_id.text());
            out.set("source_rule_index", entry->source_rule_index);
            out.set("source_label", source_label_of(entry->source_item.get(), entry->source_item_id,
                                                    entry->source_catalog_id));
            out.set("lane", entry->lane.text());
            out.set("operation", entry->operation.text());
            out.set("value", v);
            out.set("value_text", ScoreLane::value_text(entry->lane, v));
            out.set("stack_count", entry->trace_stack_count);
            out.set("stack_unit_value", entry->trace_stack_unit_value);
            out.set("value_summary", value_summary(*entry));
            out.set("related_action_ids", related_action_ids(record, entry->source_item_id));
            out.set("delta", delta);
            out.set("subtotal", subtotal);
            new_entries.push_back(std::move(out));
        }
    }

    // 4. Ready-made entries that commands carry (the speed score of a landing).
    for (const GameplayCommandRef& command : frame.commands) {
        // The cast gives null for a null command as well as for one of another type, so both are
        // skipped by the test below.
        const auto* add_score = dynamic_cast<const AddScoreCommand*>(command.get());
        if (add_score == nullptr || add_score->score_attribution_entries.empty()) {
            continue;
        }
        for (const eng::Dictionary& given : add_score->score_attribution_entries) {
            // The share is "delta" when the entry has one, even a zero, and otherwise "value".
            // Entries that come to 0, or have neither key, are left out of the report.
            const double delta = given.has("delta")   ? given.get("delta").as_float()
                                 : given.has("value") ? given.get("value").as_float()
                                                      : 0.0;
            if (delta == 0.0) {
                continue;
            }
            // Falls back only when the key is absent; a key present with an empty text is taken as
            // given. Despite its name it also passes numbers through.
            const auto text_or = [&given](const char* key, const eng::Variant& fallback) {
                return given.has(key) ? given.get(key) : fallback;
            };
            const std::string source_item_id = text_or("source_item_id", "").as_string();
            const std::string source_catalog_id = text_or("source_catalog_id", "").as_string();
            eng::Dictionary out = entry_head();
            // With no target named, the entry counts as scored on the ball of this action.
            out.set("target_item_id", text_or("target_item_id", record.get("ball_id")));
            out.set("target_catalog_id", text_or("target_catalog_id", record.get("ball_catalog_id")));
            out.set("source_item_id", source_item_id);
            out.set("source_catalog_id", source_catalog_id);
            out.set("source_rule_index", text_or("source_rule_index", int64_t{-1}));
            out.set("source_label",
                    text_or("source_label", source_label_of(nullptr, source_item_id, source_catalog_id)));
            out.set("lane", text_or("lane", "command_score"));
            out.set("operation", text_or("operation", ScoreLane::OP_ADD));
            out.set("value", text_or("value", delta));
            out.set("value_text", text_or("value_text", format_signed(delta)));
            out.set("stack_count", text_or("stack_count", int64_t{0}));
            out.set("stack_unit_value", text_or("stack_unit_value", 0.0));
            out.set("value_summary", text_or("value_summary", format_signed(delta)));
            out.set("related_action_ids", related_action_ids(record, source_item_id));
            out.set("delta", delta);
            // These entries do not continue the lane subtotal above: each stands alone, so its
            // subtotal equals its delta.
            out.set("subtotal", delta);
            // Extra keys are carried along for the log, but a key already set wins, so a command's
            // entry cannot replace the action ids from entry_head.
            for (const auto& [key, value] : given) {
                if (!out.has(key)) {
                    out.set(key, value);
                }
            }
            new_entries.push_back(std::move(out));
        }
    }

    // Moved only now because entry_head and related_action_ids read the record while the entries
    // are built.
    _actions.push_back(std::move(record));
    // 5. The entries, the shot's delta and the totals per source.
    for (eng::Dictionary& entry : new_entries) {
        add_entry(std::move(entry));
    }
}

// Lists the shot's earlier actions in which the source item was the acting source or the target,
// limited to the same ball. If a ball hit item P in action 4, an entry credited to P in its action
// 9 lists 4.
eng::Array ShotScoreAttribution::related_action_ids(const eng::Dictionary& action,
                                                    const std::string& source_item_id) const {
    eng::Array ids;
    if (source_item_id.empty()) {
        return ids;
    }
    const std::string ball_id = text_of(action, "ball_id");
    const int64_t current = action.get("action_id").as_int();
    for (const eng::Dictionary& other : _actions) {
        if (other.get("action_id").as_int() == current) {
            continue;
        }
        // When the current action has no ball id this filter is off, and the actions of every ball
        // are considered.
        if (!ball_id.empty() && text_of(other, "ball_id") != ball_id) {
            continue;
        }
        const std::string source_id = other.get("source").as_dictionary().get("item_id").as_string();
        if (source_id == source_item_id || text_of(other, "target_item_id") == source_item_id) {
            ids.push_back(other.get("action_id"));
        }
    }
    return ids;
}

// Adds the entry to the shot's delta and to its source's total, then stores it. The ids are copied
// out first because the entry is moved into _entries at the end.
void ShotScoreAttribution::add_entry(eng::Dictionary entry) {
    const double delta = entry.get("delta").as_float();
    _final_score_delta += delta;
    const std::string item_id = text_of(entry, "source_item_id");
    const std::string catalog_id = text_of(entry, "source_catalog_id");
    const std::string key = source_key_of(item_id, catalog_id);
    auto found = std::find_if(_source_totals.begin(), _source_totals.end(),
                              [&key](const SourceTotal& total) { return total.key == key; });
    if (found == _source_totals.end()) {
        SourceTotal total;
        total.key = key;
        total.source_item_id = item_id;
        total.source_catalog_id = catalog_id;
        // The first entry of a source sets its label; later ones under the same key add only their
        // delta and count.
        total.source_label = text_of(entry, "source_label");
        _source_totals.push_back(std::move(total));
        // push_back may move the storage and invalidate the old iterator, so it is taken again
        // from the end.
        found = _source_totals.end() - 1;
    }
    found->delta += delta;
    ++found->entry_count;
    _entries.push_back(std::move(entry));
}

void ShotScoreAttribution::end_shot(double run_score, TestLogger* test_logger) {
    if (!_enabled || !_active) {
        return;
    }
    // Lowered before reporting, so a second call for the same shot returns early. The lists stay
    // filled until the next begin_shot or clear_shot.
    _active = false;
    const eng::Dictionary record = build_record(run_score);
    print_report(record);
    write_record(record);
    if (test_logger != nullptr && test_logger->is_enabled()) {
        test_logger->event(TEST_LOG_EVENT, record);
    }
}

eng::Dictionary ShotScoreAttribution::build_record(double run_score) const {
    eng::Dictionary record;
    record.set("shot_index", _shot_index);
    record.set("root_ball_id", _root_ball_id);
    record.set("root_ball_catalog_id", _root_ball_catalog_id);
    record.set("root_ball_label", _root_ball_label);
    record.set("pending_ball_count_after_drop", _pending_ball_count_after_drop);
    // Summed again from the stored entries, so the reported figure matches the "entries" list in
    // the same record.
    double delta = 0.0;
    for (const eng::Dictionary& entry : _entries) {
        delta += entry.get("delta").as_float();
    }
    record.set("score_delta", delta);
    record.set("run_score", run_score);

    std::vector<const SourceTotal*> totals;
    for (const SourceTotal& total : _source_totals) {
        totals.push_back(&total);
    }
    // Sorted by size without regard to sign, so a loss of 50 comes before a gain of 30, and equal
    // sizes keep the order in which the sources first scored. Only pointers are sorted;
    // _source_totals must not change while they are in use.
    std::stable_sort(totals.begin(), totals.end(), [](const SourceTotal* a, const SourceTotal* b) {
        return std::abs(a->delta) > std::abs(b->delta);
    });
    eng::Array sources;
    for (const SourceTotal* total : totals) {
        sources.push_back(eng::Dictionary{{"source_item_id", total->source_item_id},
                                          {"source_catalog_id", total->source_catalog_id},
                                          {"source_label", total->source_label},
                                          {"delta", total->delta},
                                          {"entry_count", total->entry_count}});
    }
    record.set("sources", std::move(sources));

    eng::Array balls;
    for (const BallRecord& ball : _balls) {
        balls.push_back(eng::Dictionary{{"ball_id", ball.ball_id},
                                        {"catalog_id", ball.catalog_id},
                                        {"label", ball.label},
                                        {"node_instance_id", ball.node_instance_id},
                                        {"generated_by_item_id", ball.generated_by_item_id},
                                        {"generated_by_action_id", ball.generated_by_action_id},
                                        {"landed", ball.landed},
                                        {"landed_bucket", ball.landed_bucket}});
    }
    record.set("balls", std::move(balls));
    eng::Array entries;
    for (const eng::Dictionary& entry : _entries) {
        entries.push_back(entry);
    }
    record.set("entries", std::move(entries));
    eng::Array actions;
    for (const eng::Dictionary& action : _actions) {
        actions.push_back(action);
    }
    record.set("actions", std::move(actions));
    return record;
}

// Reads the shot's figures from the record alone, so the printed text and the logged JSON come
// from the same data. The text is gathered whole before any of it is written.
void ShotScoreAttribution::print_report(const eng::Dictionary& record) {
    std::string out;
    const std::string tag = LOG_PREFIX;
    const auto line = [&out, &tag](const std::string& text) { out += tag + " " + text + "\n"; };
    line("Shot #" + std::to_string(record.get("shot_index").as_int()) + " " +
         text_of(record, "root_ball_label") +
         " score_delta=" + format_number(record.get("score_delta").as_float()) +
         " run_score=" + format_number(record.get("run_score").as_float()));
    // Opened here, ahead of write_record, so that the report can name the file its record goes to.
    if (log_to_file && !_file.is_open()) {
        open_log_file();
    }
    if (_file.is_open()) {
        line("Log " + _file.path());
    }
    line("Sources");
    // The loop keeps the temporary array alive until it ends, so the references taken from its
    // elements stay valid in the body.
    for (const eng::Variant& item : array_of(record, "sources")) {
        const eng::Dictionary& source = item.as_dictionary();
        line("  " + text_of(source, "source_label") + "  " + format_signed(source.get("delta").as_float()) +
             "  entries=" + std::to_string(source.get("entry_count").as_int()));
    }
    line("Ball Lineage");
    for (const eng::Variant& item : array_of(record, "balls")) {
        const eng::Dictionary& ball = item.as_dictionary();
        std::string generated;
        // Either id is enough to print the origin, so a ball spawned by action 12 without a source
        // item shows an empty item id and "action#12".
        if (!text_of(ball, "generated_by_item_id").empty() ||
            ball.get("generated_by_action_id").as_int() != 0) {
            generated = " generated_by=" + text_of(ball, "generated_by_item_id") + " action#" +
                        std::to_string(ball.get("generated_by_action_id").as_int());
        }
        line("  " + text_of(ball, "label") + generated + " landed=" +
             (ball.get("landed").as_bool() ? "true" : "false") + " bucket=" + text_of(ball, "landed_bucket"));
    }
    line("Steps");
    for (const eng::Variant& item : array_of(record, "entries")) {
        const eng::Dictionary& entry = item.as_dictionary();
        std::string summary = text_of(entry, "value_summary");
        if (summary.empty()) {
            summary = text_of(entry, "value_text");
        }
        std::string tail;
        const std::string action_target = text_of(entry, "action_target_catalog_id");
        // rfind with position 0 is a starts-with test: only a target whose catalogue id begins
        // with "bucket." is named as the landing bucket.
        if (text_of(entry, "action_type") == "bucket_land" && action_target.rfind("bucket.", 0) == 0) {
            tail += " landed_bucket=" + action_target;
        }
        std::string target = text_of(entry, "target_catalog_id");
        if (target.empty()) {
            target = text_of(entry, "target_item_id");
        }
        if (!target.empty()) {
            tail += " target=" + target;
        }
        const eng::Array hits = array_of(entry, "related_action_ids");
        if (!hits.empty()) {
            std::string list;
            for (const eng::Variant& id : hits) {
                // Joins the ids as "#4, #7", with the separator written only from the second one
                // on.
                list += (list.empty() ? "#" : ", #") + std::to_string(id.as_int());
            }
            tail += " hits=" + list;
        }
        line("  #" + std::to_string(entry.get("action_id").as_int()) + " " + text_of(entry, "action_type") +
             " " + text_of(entry, "ball_catalog_id") + " " + text_of(entry, "lane") + " " + summary +
             " subtotal=" + format_number(entry.get("subtotal").as_float()) +
             " source=" + text_of(entry, "source_label") + tail);
    }
    std::fputs(out.c_str(), stdout);
    // Flushed at once so the report does not wait in the output buffer while the game runs on.
    std::fflush(stdout);
}

void ShotScoreAttribution::write_record(const eng::Dictionary& record) {
    if (!log_to_file) {
        return;
    }
    // An earlier open may have failed, so each shot gets another try at it.
    if (!_file.is_open()) {
        open_log_file();
    }
    _file.append_line(eng::Json::stringify(eng::Variant(record)));
}

// Tries the folders in order and stops at the first where a file can be created. Failure is only
// logged, so play goes on without a log.
void ShotScoreAttribution::open_log_file() {
    close_log_file();
    std::vector<std::string> dirs = _log_dirs;
    if (dirs.empty()) {
        dirs = {eng::Paths::user_dir(), FALLBACK_LOG_DIR};
    }
    const std::string stem = LOG_FILENAME_PREFIX + eng::Clock::utc_stamp();
    std::string path;
    int err = 0;
    for (size_t index = 0; index < dirs.size(); ++index) {
        const std::string& dir = dirs[index];
        // Kept for the warning alone, since open_new gets the folder and the name parts itself.
        // After a complete failure it names the last folder tried.
        path = join_path(dir, stem + LOG_FILENAME_SUFFIX);
        // The user data folder is ours; any other folder may be shared, so it must be a private
        // folder of this user before a report goes in.
        const bool ready = index == 0 ? eng::Files::make_dirs(dir) : eng::Files::make_private_dir(dir);
        if (!ready) {
            // errno is copied straight away because the calls for the next folder may overwrite
            // it.
            err = errno;
            continue;
        }
        if (_file.open_new(dir, stem, LOG_FILENAME_SUFFIX, MAX_LOG_BYTES, LOG_CLASS)) {
            return;
        }
        err = errno;
    }
    eng::Log::warning(LOG_CLASS, std::string(LOG_PREFIX) + " failed to open log file: " + path +
                                     " (err=" + std::to_string(err) + ")");
}

void ShotScoreAttribution::close_log_file() {
    _file.close();
}

// Writes whole numbers without decimals and others with at most two: 12.5 gives "12.5" and
// 2.9999999 gives "3".
std::string ShotScoreAttribution::format_number(double value) {
    if (!std::isfinite(value)) {
        return std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
    }
    // Large enough for any finite double: the biggest has 309 digits before the point, plus a sign
    // and two decimals.
    char buffer[512];
    const double whole = std::round(value);
    if (std::abs(value - whole) <= WHOLE_TOLERANCE) {
        // "%.0f" writes every digit of the double, however far past the 64-bit range it lies.
        std::snprintf(buffer, sizeof(buffer), "%.0f", whole == 0.0 ? 0.0 : whole);
        return buffer;
    }
    std::snprintf(buffer, sizeof(buffer), "%.2f", value);
    std::string text = buffer;
    // "%.2f" always writes a decimal point, so stripping zeros stops there and cannot eat into the
    // whole part: 100.001 becomes "100.00", then "100.", then "100".
    while (!text.empty() && text.back() == '0') {
        text.pop_back();
    }
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    // A small negative value can round away entirely: -0.001 prints as "-0.00" and is stripped to
    // "-0", which is turned into "0".
    return text == "-0" ? "0" : text;
}

// The digits come from the absolute value and the sign is added after rounding, so -2.5 gives
// "-2.5" while 0 and -0.001 both give "+0".
std::string ShotScoreAttribution::format_signed(double value) {
    const std::string magnitude = format_number(std::abs(value));
    return (value < 0.0 && magnitude != "0" ? "-" : "+") + magnitude;
}

std::string ShotScoreAttribution::item_label(const Item* item, const std::string& fallback) {
    if (item == nullptr) {
        return fallback;
    }
    std::string name = item->display_name;
    if (name.empty()) {
        name = item->catalog_id;
    }
    if (name.empty()) {
        return fallback;
    }
    // The catalogue id is added in brackets only when it says more than the name; an item known by
    // its catalogue id alone is not labelled with it twice.
    if (!item->catalog_id.empty() && item->catalog_id != name) {
        return name + " (" + item->catalog_id + ")";
    }
    return name;
}

}  // namespace game
