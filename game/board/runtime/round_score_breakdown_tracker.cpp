#include "game/board/runtime/round_score_breakdown_tracker.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <typeinfo>

#include "engine/core/math.h"
#include "game/actions/action_frame.h"
#include "game/actions/score/finite_score.h"
#include "game/actions/score/score_calculation_block.h"
#include "game/actions/score/score_formula.h"
#include "game/actions/score/score_modifier_entry.h"
#include "game/actions/score/score_settlement.h"
#include "game/actions/score/score_trace.h"
#include "game/core/same_text.h"
#include "game/items/ball_item.h"
#include "game/items/bucket_item.h"
#include "game/items/peg_item.h"
#include "game/run/items_database.h"

namespace game {
namespace {

constexpr std::string_view CATALOG_PREFIX = RoundScoreBreakdownTracker::CATALOG_KEY_PREFIX;

std::string source_key(const std::string& item_id, const std::string& catalog_id) {
    if (!item_id.empty()) {
        return item_id;
    }
    if (!catalog_id.empty()) {
        return std::string(CATALOG_PREFIX) + catalog_id;
    }
    return {};
}

/// Whether `source_key(item_id, catalog_id)` is `key`, without making the key. Inlined: every
/// credited source of every settled score asks it.
[[gnu::always_inline]] inline bool has_source_key(std::string_view item_id, std::string_view catalog_id,
                                                  std::string_view key) {
    if (!item_id.empty()) {
        return same_text(item_id, key);
    }
    if (!catalog_id.empty()) {
        return key.size() == CATALOG_PREFIX.size() + catalog_id.size() && key.starts_with(CATALOG_PREFIX) &&
               same_text(key.substr(CATALOG_PREFIX.size()), catalog_id);
    }
    return key.empty();
}

/// `eng::is_equal_approx(value, 0.0)`, which for 0 is this one comparison: a settled score is
/// asked twice a hit, and the general form calls out for its tolerance.
bool near_zero(double value) {
    return std::fabs(value) < 0.00001;
}

bool is_bucket(const ItemRef& item) {
    // Settled scores mostly come from pegs and balls: their classes are known by their type at
    // once, where the cast searches the class graph.
    const Item& known = *item;
    if (typeid(known) == typeid(PegItem) || typeid(known) == typeid(BallItem)) {
        return false;
    }
    return std::dynamic_pointer_cast<BucketItem>(item) != nullptr;
}

}  // namespace

void RoundScoreBreakdownTracker::reset() {
    _recent.fill(RecentRow{});
    _kept_rows.fill(KeptRow{});
    _rows.clear();
}

ItemRef RoundScoreBreakdownTracker::_item_for_key(const std::string& key) const {
    if (_database == nullptr || key.empty()) {
        return nullptr;
    }
    if (key.rfind(CATALOG_PREFIX, 0) == 0) {
        return _database->get_template_by_catalog_id(std::string_view(key).substr(CATALOG_PREFIX.size()));
    }
    return _database->get_item_by_id(key);
}

RoundScoreBreakdownTracker::Row* RoundScoreBreakdownTracker::_add_share(const std::string& key,
                                                                        const ItemRef& item, double amount,
                                                                        Row* row, const std::string* own_id) {
    const double share = finite_score(amount);
    if (key.empty() || !item || share <= 0.0) {
        return nullptr;
    }
    Row& credited = row != nullptr ? *row : _row_for(key, item, own_id);
    credited.score = finite_score(credited.score + share);
    return &credited;
}

// Inlined into its two callers: every credited source of every settled score looks its row up.
[[gnu::always_inline]] inline RoundScoreBreakdownTracker::Row* RoundScoreBreakdownTracker::_recent_row(
    const Item* item, const std::string& key, const std::string* own_id) const {
    size_t slot = _recent_slot(item);
    for (size_t probed = 0; probed < RECENT_SLOTS; ++probed, slot = _next_slot(slot)) {
        const RecentRow& recent = _recent[slot];
        if (recent.item == nullptr) {
            return nullptr;
        }
        if (recent.item == item) {
            // The row holds the item, so it is the one remembered, and its id is the key still.
            if (own_id != nullptr && recent.own_id == own_id && recent.row->item.get() == item) {
                return recent.row;
            }
            // One item may stand under more than one key (its id, its catalogue id).
            if (same_text(recent.row->key, key)) {
                return recent.row;
            }
        }
    }
    return nullptr;
}

void RoundScoreBreakdownTracker::_remember_row(const Item* item, Row* row, const std::string* own_id) {
    size_t slot = _recent_slot(item);
    for (size_t probed = 0; probed < RECENT_SLOTS; ++probed, slot = _next_slot(slot)) {
        if (_recent[slot].item == nullptr) {
            _recent[slot] = RecentRow{item, row, own_id};
            return;
        }
    }
}

RoundScoreBreakdownTracker::Row& RoundScoreBreakdownTracker::_row_for(const std::string& key,
                                                                      const ItemRef& item,
                                                                      const std::string* own_id) {
    if (Row* recent = _recent_row(item.get(), key, own_id)) {
        return *recent;
    }
    auto it = _rows.find(key);
    if (it == _rows.end()) {
        it = _rows.try_emplace(key, Row{item, 0.0, key}).first;
    }
    _remember_row(item.get(), &it->second, own_id);
    return it->second;
}

// Inlined into both ways of weighing a score's sources: every source of every settled score asks.
[[gnu::always_inline]] inline RoundScoreBreakdownTracker::Row* RoundScoreBreakdownTracker::_kept_row(
    const std::string* text, bool by_catalog, int32_t noted, const ScoreEntryList& entries,
    size_t entry_count) const {
    size_t slot = _kept_slot(text);
    if (_kept_rows[slot].text != text) {
        slot = _next_kept_slot(slot);
        if (_kept_rows[slot].text != text) {
            return nullptr;
        }
    }
    // An empty slot matches a source without a lasting text, but its row is null: the caller
    // takes that as not found, so it needs no test of its own here.
    const KeptRow& kept = _kept_rows[slot];
    if (by_catalog) {
        return nullptr;
    }
    // A negative place (no entry noted) reads as one past every list.
    const auto at = static_cast<size_t>(static_cast<int64_t>(noted));
    if (at >= entry_count) {
        return nullptr;
    }
    // The kept text is the id field of the row's item: an entry holding that item and pointing
    // at that text is what `_weigh` would find the row by. A light record points at its item's
    // id, so its item alone tells.
    if (entries.is_light(at)) {
        return entries.light(at).source.get() == kept.item ? kept.row : nullptr;
    }
    const ScoreEntryList::Source entry = entries.source_of(at);
    if (entry.item == nullptr || entry.lasting_id != kept.text || entry.item->get() != kept.item) {
        return nullptr;
    }
    return kept.row;
}

void RoundScoreBreakdownTracker::_keep_row(const Weighted& source, Row* credited) {
    if (credited != nullptr && source.own_id != nullptr &&
        source.own_id == &credited->item->item_instance_id) {
        // Its own slot unless another text holds it, else the next one.
        size_t slot = _kept_slot(source.own_id);
        const std::string* const holder = _kept_rows[slot].text;
        if (holder != nullptr && holder != source.own_id) {
            slot = _next_kept_slot(slot);
        }
        _kept_rows[slot] = KeptRow{source.own_id, credited->item.get(), credited};
    }
}

// Out of line: a source whose row was not kept is rare, and the loop that asks stays small.
[[gnu::noinline]] bool RoundScoreBreakdownTracker::_weigh(const ScoreCalculationBlock& block,
                                                          const ScoreTrace& trace, size_t index,
                                                          double weight, Weighted& weighed) {
    const std::string& key = block.source_key(static_cast<int32_t>(index));
    const ItemRef* item = nullptr;
    // The item's own instance id, when the key was copied from it: the text the block noted
    // for the source is that item's id field.
    const std::string* own_id = nullptr;
    // The block noted the source's first entry with an item when it compiled the trace: the
    // trace is searched only when there was none or the entry no longer names the source.
    const int32_t noted = block.first_item_entry[index];
    // Read through the list's sources: a light record is read as it is, without making the
    // entry of it.
    if (noted >= 0 && static_cast<size_t>(noted) < trace.entries.size()) {
        const ScoreEntryList::Source entry = trace.entries.source_of(static_cast<size_t>(noted));
        if (entry.item != nullptr) {
            // The entry still points at its item's id, the text the key was copied from
            // while the entry held the item: it names the source without comparing the key.
            const ScoreCalculationBlock::SourceText& registered = block.source_texts[index];
            const std::string* const entry_id = entry.lasting_id;
            if (!registered.by_catalog && registered.text != nullptr && entry_id == registered.text &&
                entry_id == &(*entry.item)->item_instance_id) {
                item = entry.item;
                own_id = entry_id;
            } else if (has_source_key(entry.item_id, entry.catalog_id, key)) {
                item = entry.item;
            }
        }
    }
    if (!item) {
        for (size_t at = 0; at < trace.entries.size(); ++at) {
            const ScoreEntryList::Source entry = trace.entries.source_of(at);
            if (entry.item != nullptr && has_source_key(entry.item_id, entry.catalog_id, key)) {
                item = entry.item;
                break;
            }
        }
    }
    size_t found = 0;
    if (!item) {
        ItemRef from_database = _item_for_key(key);
        if (!from_database) {
            return false;
        }
        found = _found.size();
        _found.push_back(std::move(from_database));
    }
    const ItemRef& source_ref = item ? *item : _found[found];
    // A row is only ever made for an item that is not a bucket, and holds it, so its class
    // cannot have changed: the item of a row credited lately needs no class test, and its row
    // no second search.
    const Item* const source_item = source_ref.get();
    Row* row = _recent_row(source_item, key, own_id);
    if (row != nullptr && row->item.get() != source_item) {
        row = nullptr;
    }
    if (row == nullptr && is_bucket(source_ref)) {
        return false;
    }
    weighed = Weighted{&key, item, found, weight, row, own_id};
    return true;
}

// Inlined into both ways a score is shared out.
[[gnu::always_inline]] inline void RoundScoreBreakdownTracker::_share_out_kept(const KeptCredit* kept,
                                                                               const KeptCredit* end,
                                                                               double settled, double total) {
    for (; kept != end; ++kept) {
        // A kept row: its key and item are the source's, what `_add_share` would check. The share
        // is not clamped before it is added: a row holds 0 to the largest score, so a share past
        // the bounds (or NaN) comes out of the clamp of the sum as its clamped value would, and
        // one at or below 0 is left out either way.
        const double share = settled * kept->weight / total;
        if (share > 0.0) {
            Row& row = *kept->row;
            row.score = finite_score(row.score + share);
        }
    }
}

void RoundScoreBreakdownTracker::record_round_score_impact(const ActionFrame* frame) {
    if (frame == nullptr || !frame->settlement || !frame->settlement->trace) {
        return;
    }
    const ScoreSettlement& settlement = *frame->settlement;
    const ScoreTrace& trace = *settlement.trace;
    const double settled = frame->result ? frame->result->score : 0.0;
    if (trace.entries.empty() || near_zero(settled) || !settlement.calculation_block) {
        return;
    }
    const double full = trace.resolved_score;
    if (near_zero(full)) {
        return;
    }
    const ScoreCalculationBlock& block = *settlement.calculation_block;
    const auto count = static_cast<size_t>(block.source_count());
    // The storage of the last score's lists, a place for every source: every hit settles a
    // score. Both lists grow together, and the credits' size is the cheaper to read.
    if (_kept_credits.size() < count) {
        _kept.resize(count);
        _kept_credits.resize(count);
    }
    KeptCredit* const credits = _kept_credits.data();
    if (!settlement.is_resolved() || !ScoreFormula::BaseOnlyHit::applies(block)) {
        _share_out_rest(settlement, settled, false, 1, credits, 0.0);
        return;
    }
    // Nearly every hit: its sources' scores are read one by one, with no list of them.
    const ScoreFormula::BaseOnlyHit hit(block);
    const ScoreCalculationBlock::SourceText* const texts = block.source_texts.data();
    const int32_t* const first_entries = block.first_item_entry.data();
    const size_t entry_count = trace.entries.size();
    KeptCredit* next_credit = credits;
    double total = 0.0;
    size_t index = 1;
    // While every source reads its score without a call and finds its row kept, the loop makes
    // no call either, and what it works out stays at hand: this is `_share_out_rest`'s credit for
    // such a source. The first other source and every one after it go there, so the weights are
    // summed and the rows made in the order of the list all the same.
    for (; index < count; ++index) {
        double without = 0.0;
        if (!hit.score_without_in_bounds(index, without)) {
            break;
        }
        const double weight = full - without;
        if (!(weight > 0.0)) {
            continue;
        }
        const ScoreCalculationBlock::SourceText& registered = texts[index];
        Row* const row = _kept_row(registered.text, registered.by_catalog, first_entries[index],
                                   trace.entries, entry_count);
        if (row == nullptr) {
            break;
        }
        *next_credit = KeptCredit{row, weight};
        ++next_credit;
        total += weight;
    }
    if (index < count) {
        _share_out_rest(settlement, settled, true, index, next_credit, total);
        return;
    }
    // Every source's row was kept, nearly every hit: none was weighed, and nothing was taken from
    // the database to let go of.
    if (total > 0.0) {
        _share_out_kept(credits, next_credit, settled, total);
    }
}

// Out of line: a score whose every source found its row kept, nearly every one, does not come
// here, and the loop it leaves keeps its figures in registers.
[[gnu::noinline]] void RoundScoreBreakdownTracker::_share_out_rest(const ScoreSettlement& settlement,
                                                                   double settled, bool base_only,
                                                                   size_t index, KeptCredit* next_credit,
                                                                   double total) {
    const ScoreTrace& trace = *settlement.trace;
    const ScoreCalculationBlock& block = *settlement.calculation_block;
    const double full = trace.resolved_score;
    const auto count = static_cast<size_t>(block.source_count());
    size_t weighed = 0;
    // Read once for every source: the lists do not change while the score is shared out.
    const ScoreCalculationBlock::SourceText* const texts = block.source_texts.data();
    const int32_t* const first_entries = block.first_item_entry.data();
    const size_t entry_count = trace.entries.size();
    // A row found kept takes its share with no more asked; any other source is weighed as the
    // rows were found before. Each source has a key of its own, so no two share a row, and only
    // those weighed may make one: the rows are made in the order of the list. The sum of the
    // weights is taken in the order of the list, as a sum over it would take them.
    const auto credit = [&](size_t at, double weight) {
        if (!(weight > 0.0)) {
            return;
        }
        const ScoreCalculationBlock::SourceText& registered = texts[at];
        if (Row* row = _kept_row(registered.text, registered.by_catalog, first_entries[at], trace.entries,
                                 entry_count)) {
            *next_credit = KeptCredit{row, weight};
            ++next_credit;
            total += weight;
        } else if (_weigh(block, trace, at, weight, _kept[weighed])) {
            ++weighed;
            total += weight;
        }
    };
    if (base_only) {
        const ScoreFormula::BaseOnlyHit hit(block);
        for (; index < count; ++index) {
            credit(index, full - hit.score_without(index));
        }
    } else {
        settlement.scores_without_each_source(_without);
        for (index = 1; index < count && index < _without.size(); ++index) {
            credit(index, full - _without[index]);
        }
    }
    if (!(total > 0.0)) {
        _found.clear();
        return;
    }
    _share_out_kept(_kept_credits.data(), next_credit, settled, total);
    for (size_t at = 0; at < weighed; ++at) {
        const Weighted& source = _kept[at];
        const double share = settled * source.weight / total;
        if (source.row != nullptr) {
            // A row credited lately: its key and item are the source's, what `_add_share`
            // would check.
            const double clamped = finite_score(share);
            if (clamped > 0.0) {
                source.row->score = finite_score(source.row->score + clamped);
            }
            _keep_row(source, source.row);
            continue;
        }
        _keep_row(source, _add_share(*source.key, source.item ? *source.item : _found[source.found], share,
                                     nullptr, source.own_id));
    }
    _found.clear();  // lets the items go
}

void RoundScoreBreakdownTracker::record_round_score_attribution_entries(
    const std::vector<eng::Dictionary>& entries, double final_score) {
    std::vector<std::pair<std::string, double>> weights;
    for (const eng::Dictionary& entry : entries) {
        const eng::Variant raw = entry.has("delta") ? entry.get("delta") : entry.get("value", 0.0);
        const double weight = raw.as_float();
        if (!(weight > 0.0)) {
            continue;
        }
        const std::string key = source_key(entry.get("source_item_id", "").as_string(),
                                           entry.get("source_catalog_id", "").as_string());
        if (key.empty()) {
            continue;
        }
        auto found =
            std::find_if(weights.begin(), weights.end(), [&](const auto& pair) { return pair.first == key; });
        if (found == weights.end()) {
            weights.emplace_back(key, weight);
        } else {
            found->second += weight;
        }
    }
    double total = 0.0;
    for (const auto& pair : weights) {
        total += pair.second;
    }
    if (!(total > 0.0)) {
        return;
    }
    std::vector<std::pair<ItemRef, size_t>> kept;
    double display_total = 0.0;
    for (size_t index = 0; index < weights.size(); ++index) {
        ItemRef item = _item_for_key(weights[index].first);
        if (!item || is_bucket(item)) {
            continue;
        }
        display_total += weights[index].second;
        kept.emplace_back(std::move(item), index);
    }
    if (!(display_total > 0.0)) {
        return;
    }
    for (const auto& [item, index] : kept) {
        _add_share(weights[index].first, item, final_score * weights[index].second / display_total);
    }
}

std::vector<RoundScoreBreakdownTracker::Row> RoundScoreBreakdownTracker::get_round_score_breakdown() const {
    std::vector<Row> rows;
    rows.reserve(_rows.size());
    for (const auto& [key, row] : _rows) {
        rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.score > b.score; });
    return rows;
}

std::vector<eng::Dictionary> RoundScoreBreakdownTracker::describe_rows() const {
    std::vector<eng::Dictionary> out;
    for (const Row& row : get_round_score_breakdown()) {
        eng::Dictionary dict;
        dict.set("item", row.item ? row.item->id() : std::string());
        dict.set("score", row.score);
        out.push_back(std::move(dict));
    }
    return out;
}

}  // namespace game
