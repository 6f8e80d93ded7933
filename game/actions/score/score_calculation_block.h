#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/same_text.h"
#include "game/core/score_lane.h"

namespace game {

class Item;

/// A settlement's entries compiled for evaluation (ScoreFormula::compile): per lane a total and,
/// beside it, the same figure per contributing source, so that the score without one source
/// costs a few steps per lane and never a second pass over the entries. Made once per resolved
/// settlement and kept by it for the leave-one-out evaluations.
///
/// Sources: index 0 is the key "" (entries without source ids; never left out); each other key
/// (the source item id, else "catalog:<catalogue id>") gets the next index in the order its first
/// entry comes. Only the settlement type's own lanes are accumulated.
class ScoreCalculationBlock {
public:
    static constexpr int32_t MIN_PRIORITY = std::numeric_limits<int32_t>::min();
    static constexpr const char* DEFAULT_SETTLEMENT_TYPE = "peg_hit_score";

    /// A multiply lane: the product of the non-zero factors and the number of zero factors, kept
    /// apart so that leaving out the source of a 0 can bring the lane back.
    struct Product {
        double product = 1.0;
        int32_t zero_count = 0;
    };
    /// A source's winning override entry; order -1 means the source has none.
    struct Override {
        double value = 0.0;
        int32_t priority = MIN_PRIORITY;
        int32_t order = -1;
    };
    /// Everything one source contributed, by figure slot (ScoreLane's figure enums).
    struct SourceFigures {
        std::array<double, ScoreLane::ADD_FIGURE_COUNT> add{};
        std::array<Product, ScoreLane::MULTIPLY_FIGURE_COUNT> multiply{};
        std::array<Override, ScoreLane::OVERRIDE_FIGURE_COUNT> override_entry{};
        /// The figures an entry of the source counted on (`add_bit`, `multiply_bit`,
        /// `override_bit`): a figure outside it still holds its neutral value, so leaving the
        /// source out reads the same as leaving out any other that did not touch it.
        uint32_t touched = 0;
    };
    static constexpr uint32_t add_bit(int figure) { return 1U << static_cast<unsigned>(figure); }
    static constexpr int MULTIPLY_BITS_AT = ScoreLane::ADD_FIGURE_COUNT;
    static constexpr int OVERRIDE_BITS_AT =
        MULTIPLY_BITS_AT + static_cast<int>(ScoreLane::MULTIPLY_FIGURE_COUNT);
    static constexpr uint32_t multiply_bit(int figure) {
        return 1U << static_cast<unsigned>(MULTIPLY_BITS_AT + figure);
    }
    static constexpr uint32_t override_bit(int figure) {
        return 1U << static_cast<unsigned>(OVERRIDE_BITS_AT + figure);
    }
    /// The two sources that win an override lane; -1 for none.
    struct OverrideWinners {
        int32_t first_source = -1;
        int32_t second_source = -1;
    };

    /// The formula a settlement type names, told once when compiled rather than by its text on
    /// every evaluation.
    enum class Formula { PEG_HIT, BUCKET_LAND, DESTROY_GROWTH, NONE };

    std::string settlement_type = DEFAULT_SETTLEMENT_TYPE;
    /// Set with `settlement_type` by `set_settlement_type`; what the evaluation reads.
    Formula formula = Formula::PEG_HIT;
    double peg_hit_multiplier = 1.0;
    double ball_hit_multiplier = 1.0;
    double temp_ball_multiplier = 1.0;

    std::array<double, ScoreLane::ADD_FIGURE_COUNT> add_totals{};
    std::array<Product, ScoreLane::MULTIPLY_FIGURE_COUNT> multiply_totals{};
    std::array<OverrideWinners, ScoreLane::OVERRIDE_FIGURE_COUNT> override_winners{};
    // The lists by source index below keep the elements of earlier compilations past
    // `source_count()`, so that a recycled block registers a source without making its key and
    // figures anew: only the first `source_count()` elements are the block's.
    /// Indexed by source index; index 0 (no source) always. Elements past `source_count()` hold
    /// neutral figures; write them only through `compile_into`, which marks what it touches.
    std::vector<SourceFigures> by_source{SourceFigures{}};
    /// By source index: the index, in the compiled entries, of the source's first entry that
    /// names a source item, or -1 (always for index 0); so the item a source stands for is found
    /// without a search.
    std::vector<int32_t> first_item_entry{-1};
    /// The outliving text an entry's key is made of (its item id, or its catalogue id when it has
    /// none), as the entry points at it (ScoreEntryText::lasting_text).
    struct SourceText {
        const std::string* text = nullptr;
        bool by_catalog = false;
    };
    /// By source index: the text the entry that registered the key pointed at, or null for a text
    /// of its own. The entries outlive their compilation and none changes during it, so an entry
    /// pointing at the same text has the same key, found without comparing it.
    std::vector<SourceText> source_texts{SourceText{}};

    /// Back to a new block's state; the lists keep their storage.
    void clear();
    /// Inline for a hit's type, which nearly every settlement has.
    void set_settlement_type(std::string_view type) {
        if (same_text(type, DEFAULT_SETTLEMENT_TYPE)) {
            if (!same_text(settlement_type, DEFAULT_SETTLEMENT_TYPE)) {
                settlement_type.assign(type);
            }
            formula = Formula::PEG_HIT;
            return;
        }
        _set_other_settlement_type(type);
    }
    /// The source's index, registering a new key (and its figures) when needed. `text` is the
    /// outliving text the key is made of, or null; kept so that `source_of_text` finds the key.
    int32_t source_index(std::string_view source_item_id, std::string_view source_catalog_id,
                         SourceText text);
    /// The source registered by an entry pointing at the same outliving text, or -1. Inline: a
    /// hit's entries name a few items, most of them more than once, and a key found this way
    /// needs no text compared.
    int32_t source_of_text(SourceText text) const {
        for (int32_t i = 1; i < _count; ++i) {
            const SourceText& kept = source_texts[static_cast<size_t>(i)];
            if (kept.text == text.text && kept.by_catalog == text.by_catalog) {
                return i;
            }
        }
        return -1;
    }
    /// `source_index`, with its common case inline: an item's id that the last compilation
    /// registered at the index this one reaches now, apart from the keys this one wrote anew, is
    /// registered there without a call. A hit names a few items, most of them hit after hit in
    /// the same order, and the call cost more than the comparisons.
    int32_t source_index_as_before(std::string_view source_item_id, std::string_view source_catalog_id,
                                   SourceText text) {
        const auto count = static_cast<size_t>(_count);
        if (!source_item_id.empty() && count < _distinct_upto && same_text(_keys[count], source_item_id)) {
            bool apart = true;
            for (const size_t rewritten : _rewritten) {
                if (same_text(_keys[rewritten], source_item_id)) {
                    apart = false;
                    break;
                }
            }
            if (apart) {
                first_item_entry[count] = -1;
                source_texts[count] = text;
                ++_count;
                return static_cast<int32_t>(count);
            }
        }
        return source_index(source_item_id, source_catalog_id, text);
    }
    /// Counts, as compiling for a hit would, an entry at place `at` that adds `value` to add
    /// figure `figure` for `item` (null: an entry without one), named by the item's own id as a
    /// trace's light record is. Lets a settlement count its records as they are written, so that
    /// settling a hit compiles nothing: the block must have been cleared before the first one,
    /// and every entry of the compilation counted here in order. False, with nothing counted,
    /// for an entry this cannot count (an item without an id, or too many items at once): the
    /// compilation is then to be made with `ScoreFormula::compile_into`.
    [[gnu::always_inline]] bool count_add(size_t at, const std::shared_ptr<Item>& item,
                                          const std::string* item_id, int figure, double value) {
        const int32_t source = counted_source(at, item, item_id);
        if (source < 0) {
            return false;
        }
        count_add_to(source, figure, value);
        return true;
    }
    /// The first half of `count_add`: the source the entry at place `at` naming `item` counts
    /// under, registered when new; -1, with nothing registered, where `count_add` gives false.
    [[gnu::always_inline]] int32_t counted_source(size_t at, const std::shared_ptr<Item>& item,
                                                  const std::string* item_id) {
        if (!item) {
            return 0;
        }
        KnownItem* known = _known_item(item);
        if (known == nullptr) {
            return -1;
        }
        if (known->compilation == _compilation) {
            const int32_t source = known->index;
            int32_t& first_item = first_item_entry[static_cast<size_t>(source)];
            if (first_item < 0) {
                first_item = static_cast<int32_t>(at);
            }
            return source;
        }
        return _register_known(*known, item_id, at);
    }
    /// The second half: `value` added to add figure `figure` for `source`, which this compilation
    /// registered (by `counted_source`) for an entry naming an item before this one.
    [[gnu::always_inline]] void count_add_to(int32_t source, int figure, double value) {
        const auto slot = static_cast<size_t>(figure);
        add_totals[slot] += value;
        by_source[static_cast<size_t>(source)].add[slot] += value;
        touch(source, add_bit(figure));
    }
    int32_t source_count() const { return _count; }
    /// The key of source `index` (0 to `source_count()` - 1).
    const std::string& source_key(int32_t index) const {
        return _keys_known ? *_known_keys[static_cast<size_t>(index)] : _keys[static_cast<size_t>(index)];
    }
    /// Every source's key by index, "" first.
    std::vector<std::string> source_keys() const;
    /// Marks `figure_bit` (`add_bit` ...) touched by source `index`; `compile_into` calls it for
    /// every figure it counts an entry on.
    void touch(int32_t index, uint32_t figure_bit) {
        by_source[static_cast<size_t>(index)].touched |= figure_bit;
        _touched_any |= figure_bit;
    }
    /// Picks the winners of the override lanes of the block's own type.
    void finalize_overrides();
    /// Every figure some source touched (`add_bit` ...).
    uint32_t touched_any() const { return _touched_any; }

    /// The figures without source `excluded` (-1 or an index outside 1..count-1 leaves nothing
    /// out). A product whose left-out source made it 0 or not finite is recomputed from the other
    /// sources instead of divided, so no NaN or infinity comes out of a finite lane.
    /// Inline: the breakdown asks for every source of every hit.
    double add_without(int figure, int32_t excluded) const {
        const double total = add_totals[static_cast<size_t>(figure)];
        if (!_excludes(excluded)) {
            return total;
        }
        const double left_out = by_source[static_cast<size_t>(excluded)].add[static_cast<size_t>(figure)];
        if (std::isfinite(total) && std::isfinite(left_out)) {
            return total - left_out;
        }
        return _add_of_others(figure, excluded);
    }
    double product_without(int figure, int32_t excluded) const {
        const Product& total = multiply_totals[static_cast<size_t>(figure)];
        if (!_excludes(excluded)) {
            return total.zero_count > 0 ? 0.0 : total.product;
        }
        const Product& left_out =
            by_source[static_cast<size_t>(excluded)].multiply[static_cast<size_t>(figure)];
        if (total.zero_count - left_out.zero_count > 0) {
            return 0.0;
        }
        const bool divisible = std::isfinite(total.product) && total.product != 0.0 &&
                               std::isfinite(left_out.product) && left_out.product != 0.0;
        if (divisible) {
            return total.product / left_out.product;
        }
        return _product_of_others(figure, excluded);
    }
    /// The winning override entry without source `excluded`, or null when none applies.
    const Override* override_without(int figure, int32_t excluded) const {
        const OverrideWinners& winners = override_winners[static_cast<size_t>(figure)];
        const int32_t source = (_excludes(excluded) && winners.first_source == excluded)
                                   ? winners.second_source
                                   : winners.first_source;
        if (source < 0) {
            return nullptr;
        }
        return &by_source[static_cast<size_t>(source)].override_entry[static_cast<size_t>(figure)];
    }

    /// `add_without(figure, source)` for a source that did not touch the figure; the same for
    /// every such source.
    double add_untouched(int figure) const {
        const double total = add_totals[static_cast<size_t>(figure)];
        return std::isfinite(total) ? total : _add_of_others(figure, -1);
    }
    /// `product_without(figure, source)` for a source that did not touch the figure.
    double product_untouched(int figure) const {
        const Product& total = multiply_totals[static_cast<size_t>(figure)];
        if (total.zero_count > 0) {
            return 0.0;
        }
        if (std::isfinite(total.product) && total.product != 0.0) {
            return total.product;
        }
        return _product_of_others(figure, -1);
    }

private:
    /// Source keys by index; index 0 is "" and never changes.
    std::vector<std::string> _keys{std::string()};
    int32_t _count = 1;
    /// The last compilation's source count: its keys, which differ from one another, are still
    /// at their indexes below it except those in `_rewritten`, so a compilation that finds them
    /// again in the same order registers them without a search.
    size_t _distinct_upto = 1;
    /// Indexes below `_distinct_upto` this compilation gave a key of its own.
    std::vector<size_t> _rewritten;

    /// Every figure some source touched since the last `clear`.
    uint32_t _touched_any = 0;

    /// An item `count_add` has met, and the key its id makes, kept for the block's lifetime so
    /// that an item scoring hit after hit is named without its id compared or copied again. Held
    /// weakly: while held, no other item can take its place, so an item with the same share is
    /// that item, and its id (the key) has not changed since.
    struct KnownItem {
        const Item* item = nullptr;
        std::weak_ptr<Item> held;
        std::string key;
        /// The key's bit in `_known_bits`.
        uint64_t bit = 0;
        /// The compilation that gave it `index`.
        uint64_t compilation = 0;
        int32_t index = 0;
    };
    /// Twice the items a busy board names: a frequent item sharing its slot with another is
    /// looked for past it on every hit.
    static constexpr size_t KNOWN_SLOTS = 128;
    /// How far from its own slot an item is looked for, and noted.
    static constexpr size_t KNOWN_PROBES = 8;
    /// Slots by the item's address; empty until `count_add` first counts an item. Never resized,
    /// so the keys stay where the sources point at them.
    std::vector<KnownItem> _known;
    /// Told apart by `clear`: a known item's index is this compilation's only under its number.
    uint64_t _compilation = 1;
    /// The bits of the keys this compilation's known items registered: a key whose bit is not
    /// among them is none of theirs, known without comparing it.
    uint64_t _known_bits = 0;
    /// The compilation's keys are those of known items, by source index (`_known_keys`), not
    /// `_keys`.
    bool _keys_known = false;
    std::vector<const std::string*> _known_keys{nullptr};
    /// The key of index 0 among the known keys.
    inline static const std::string NO_SOURCE_KEY{};

    /// The item's slot, found or newly noted; null when its near slots are all this
    /// compilation's. Inline: every counted record asks.
    [[gnu::always_inline]] KnownItem* _known_item(const std::shared_ptr<Item>& item) {
        if (_known.empty()) {
            _known.resize(KNOWN_SLOTS);
        }
        const Item* const raw = item.get();
        // Items are allocated far apart: the low bits say nothing.
        const auto address = reinterpret_cast<uintptr_t>(raw);
        size_t slot = ((address >> 4U) ^ (address >> 11U)) % KNOWN_SLOTS;
        KnownItem& own = _known[slot];
        if (own.item == raw && !own.held.owner_before(item) && !item.owner_before(own.held)) {
            return &own;
        }
        // An item whose slot another took mostly sits in the next one, where the probing would
        // find it first: found here without the call.
        KnownItem& next = _known[(slot + 1) % KNOWN_SLOTS];
        if (next.item == raw && !next.held.owner_before(item) && !item.owner_before(next.held)) {
            return &next;
        }
        return _known_item_probed(item, slot);
    }
    KnownItem* _known_item_probed(const std::shared_ptr<Item>& item, size_t slot);
    /// Gives the known item its index in this compilation: the next one, or that of a source of
    /// the same key; its first entry with an item is at `at` or before. Inline for a key that is
    /// none of this compilation's, with room for it: nearly every one.
    [[gnu::always_inline]] int32_t _register_known(KnownItem& known, const std::string* item_id, size_t at) {
        const auto index = static_cast<size_t>(_count);
        if (!_keys_known) {
            // The first known item of the compilation (one a hit): the keys before it, only "",
            // are read from the known keys from now on.
            _keys_known = true;
            _known_keys[0] = &NO_SOURCE_KEY;
        }
        if ((_known_bits & known.bit) != 0U || index >= _source_room) {
            return _register_known_slow(known, item_id, at);
        }
        return _register_known_at(known, item_id, at, index);
    }
    int32_t _register_known_slow(KnownItem& known, const std::string* item_id, size_t at);
    /// Registers the known item as source `index`, the next one, whose lists have room for it.
    [[gnu::always_inline]] int32_t _register_known_at(KnownItem& known, const std::string* item_id, size_t at,
                                                      size_t index) {
        _known_keys[index] = &known.key;
        first_item_entry[index] = static_cast<int32_t>(at);
        source_texts[index] = SourceText{item_id, false};
        ++_count;
        _known_bits |= known.bit;
        known.compilation = _compilation;
        known.index = static_cast<int32_t>(index);
        return static_cast<int32_t>(index);
    }
    /// Makes room for a source at `index` (the next one) in every list by source.
    void _grow_sources(size_t index);
    /// The sources every list by source (the known keys too) has room for; only `_grow_sources`
    /// grows them.
    size_t _source_room = 1;

    /// `set_settlement_type` for a type other than a hit's.
    void _set_other_settlement_type(std::string_view type);
    /// Puts the figures `figures.touched` names back to their neutral values.
    static void _neutralize(SourceFigures& figures);
    bool _excludes(int32_t excluded) const { return excluded >= 1 && excluded < source_count(); }
    double _add_of_others(int figure, int32_t excluded) const;
    double _product_of_others(int figure, int32_t excluded) const;
};

using ScoreCalculationBlockRef = std::shared_ptr<ScoreCalculationBlock>;

}  // namespace game
