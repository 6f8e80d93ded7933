/*
 * Builds item instances and answers questions about their ids, tags, stats, charges and rule
 * state. Both clone operations first sync the stat block, then take a full member copy, strip its
 * runtime state, and put back either fresh or duplicated values. Ids are drawn lazily from a
 * counter shared by the whole process, so restored ids have to push that counter forward before
 * new items read theirs. Stat reads that the inline check in the header cannot answer land in the
 * resolver call here, which stores the result together with the conditions it was read under.
 */
#include "game/items/item.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/core/log.h"
#include "game/items/item_rule.h"
#include "game/items/stat_block.h"
#include "game/items/stat_id.h"
#include "game/items/stat_resolver.h"

namespace game {
namespace {

// Shared by every item of the process; starts at 1 and is not saved (see ensure_id_counter_above).
int64_t g_next_id_number = 1;

// Indexed by the numeric value of Tag, so the order must match the enum; a new tag needs its name
// at the same position and a higher TAG_COUNT.
constexpr const char* TAG_NAMES[Item::TAG_COUNT] = {
    "money", "sports", "billiard", "food", "mine", "space", "animal", "satanic", "tool", "gem", "bomb",
};

// ASCII only on purpose: ids must not depend on the locale, and other bytes are kept as they are.
bool is_upper(char c) {
    return c >= 'A' && c <= 'Z';
}
bool is_lower(char c) {
    return c >= 'a' && c <= 'z';
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_letter(char c) {
    return is_upper(c) || is_lower(c);
}

std::optional<int64_t> parse_whole(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    int64_t value = 0;
    // from_chars stops at the first character it cannot use, so the end check is what rejects
    // "12a"; a number too large for 64 bits comes back as an error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

const char* Item::tag_name(Tag tag) {
    const int index = static_cast<int>(tag);
    return index >= 0 && index < TAG_COUNT ? TAG_NAMES[index] : "";
}

std::optional<Item::Tag> Item::tag_from_text(std::string_view text) {
    // A leading digit commits the text to the number form, so "12" gives no tag and is never
    // compared with the names. "-1" takes the name path and matches nothing there.
    if (!text.empty() && is_digit(text.front())) {
        const std::optional<int64_t> number = parse_whole(text);
        if (number && *number >= 0 && *number < TAG_COUNT) {
            return static_cast<Tag>(*number);
        }
        return std::nullopt;
    }
    for (int i = 0; i < TAG_COUNT; ++i) {
        if (text == TAG_NAMES[i]) {
            return static_cast<Tag>(i);
        }
    }
    return std::nullopt;
}

Item::Item() = default;
Item::~Item() = default;

const std::string& Item::id() const {
    // The name is read only at this first call; changing display_name afterwards leaves the id as
    // it is. With the counter at 12, "Standard Ball" becomes "standard_ball_12" and the counter
    // moves to 13.
    if (item_instance_id.empty()) {
        item_instance_id = to_snake_case(display_name) + "_" + std::to_string(g_next_id_number);
        ++g_next_id_number;
    }
    return item_instance_id;
}

void Item::ensure_id_counter_above(std::string_view restored_id) {
    const size_t underscore = restored_id.rfind('_');
    if (underscore == std::string_view::npos) {
        return;
    }
    const std::string_view suffix = restored_id.substr(underscore + 1);
    // Digits only, because parse_whole would also accept a minus sign.
    if (suffix.empty() || !std::all_of(suffix.begin(), suffix.end(), is_digit)) {
        return;
    }
    const std::optional<int64_t> number = parse_whole(suffix);
    if (!number || *number > MAX_ID_NUMBER) {
        eng::Log::warning("Item", "restored id suffix out of range; id counter unchanged");
        return;
    }
    // The counter only moves up: with it at 20, restoring a suffix of 12 changes nothing, while 20
    // moves it to 21.
    if (*number >= g_next_id_number) {
        g_next_id_number = *number + 1;
    }
}

int64_t Item::next_id_number() {
    return g_next_id_number;
}

std::string Item::to_snake_case(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 4);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ') {
            out += '_';
            continue;
        }
        if (i > 0) {
            const char previous = text[i - 1];
            const char next = i + 1 < text.size() ? text[i + 1] : '\0';
            // Neighbours come from the source text, not from the output. In "HTTPServer2" the S
            // splits because an upper-case letter precedes it and a lower-case one follows, and
            // the 2 splits after a letter. A lower-case letter after a digit splits only when
            // another follows: "2nd" gives "2_nd", but "2x" stays whole.
            const bool split =
                (is_upper(c) && is_lower(previous)) ||
                (is_upper(c) && (is_upper(previous) || is_digit(previous)) && is_lower(next)) ||
                (is_lower(c) && is_digit(previous) && is_lower(next)) || (is_digit(c) && is_letter(previous));
            if (split) {
                out += '_';
            }
        }
        out += is_upper(c) ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return out;
}

std::shared_ptr<Item> Item::_duplicate() const {
    // The copy constructor is protected, so make_shared could not reach it. A kind has to override
    // this, or its copy would be cut down to a plain Item.
    return std::shared_ptr<Item>(new Item(*this));
}

std::shared_ptr<Item> Item::_copy_authored() {
    std::shared_ptr<Item> copy = _duplicate();
    copy->_reset_runtime_fields();
    // The member copy shares the source's block and rules. The block is dropped here for the
    // caller to replace, and each rule is cloned in its own slot; null entries stay, so rule
    // indices still match rule_state.
    copy->stat_block = nullptr;
    for (std::shared_ptr<ItemRule>& rule : copy->rules) {
        if (rule) {
            rule = rule->clone();
        }
    }
    return copy;
}

std::shared_ptr<Item> Item::clone_item() {
    // Makes the block if needed and writes the current fields into it, so the duplicate taken
    // below starts from up-to-date base values.
    ensure_stat_block();
    std::shared_ptr<Item> copy = _copy_authored();
    copy->item_instance_id.clear();
    copy->shop_purchase_price = -1.0;
    copy->stat_block = stat_block->duplicate_for_runtime();
    // Has to follow the reset inside _copy_authored, which zeroes the charges and clears the
    // applied flag; the grant would otherwise be skipped or wiped.
    copy->apply_initial_runtime_values();
    copy->rule_state.assign(copy->rules.size(), eng::Dictionary());
    return copy;
}

std::shared_ptr<Item> Item::clone_runtime_item() {
    ensure_stat_block();
    // An owned item always has its id by now; reading it here makes sure the duplicate can never
    // draw a different id from the original later.
    id();
    std::shared_ptr<Item> copy = _copy_authored();
    copy->stat_block = stat_block->duplicate_with_modifiers();
    copy->rule_state = rule_state;
    copy->imperishable_charges = imperishable_charges;
    // Carried along so that spent charges stay spent: an item that began with 3 and used them all
    // keeps 0 in its duplicate, even if the initial values are applied again.
    copy->initial_runtime_values_applied = initial_runtime_values_applied;
    copy->shop_purchase_price = shop_purchase_price;
    copy->_copy_runtime_fields(*this);
    return copy;
}

void Item::apply_initial_runtime_values() {
    if (initial_runtime_values_applied) {
        return;
    }
    // Set even when charges are already held, so a later call cannot grant the initial amount once
    // those run out.
    initial_runtime_values_applied = true;
    if (imperishable_charges <= 0) {
        imperishable_charges = std::max<int64_t>(0, initial_imperishable_charges);
    }
}

void Item::_make_stat_block() {
    stat_block = std::make_shared<StatBlock>();
}

void Item::_reset_runtime_fields() {
    rule_state.clear();
    imperishable_charges = 0;
    initial_runtime_values_applied = false;
    shop_purchase_price = -1.0;
    _scratch_state.clear();
}

// The base has nothing to add, since clone_runtime_item copies the shared runtime fields itself.
void Item::_copy_runtime_fields(const Item& source) {}

double Item::_resolve_and_keep(StatKey key, std::string_view stat, const StatModifierRegistry* registry,
                               double fallback) {
    const double value = StatResolver::get_value(this, key, stat, registry, fallback);
    KeptStat& kept = _kept.of[static_cast<size_t>(key)];
    // Drops the earlier record first, so the early return below cannot leave an old value to be
    // served.
    kept.shared = 0;
    // OTHER holds many names; a kind with computed fields, or a registry modifier that picks
    // items by their id or tags (both outside what the counts follow), is read anew every time.
    if (key == StatKey::OTHER || !_fields_as_synced() ||
        (registry != nullptr && StatResolver::reads_item_identity(key, *registry))) {
        return value;
    }
    // The read wrote nothing the counts follow (the sync before it is done), so they are the ones
    // the value was read under.
    kept.shared = StatEpoch::shared();
    kept.own = StatEpoch::of(key);
    kept.block = stat_block.get();
    kept.registry = registry;
    // Compared as bits, so 0.0 and -0.0 count as different fallbacks and a NaN matches itself.
    kept.fallback_bits = std::bit_cast<uint64_t>(fallback);
    kept.value = value;
    return value;
}

double Item::get_multiplier_value(const StatModifierRegistry* registry) {
    return get_stat_value(StatKey::MULTIPLIER, registry, multiplier_value);
}

StatModifierRef Item::add_stat_flat(const std::string& stat, double amount, const std::string& key,
                                    const std::string& duration, const Item* source_item,
                                    int64_t rule_index) {
    // Going through ensure_stat_block lets a modifier be added to an item that has no block yet.
    return ensure_stat_block().increment_modifier(key, stat, StatOperation::FLAT_ADD, amount, duration,
                                                  source_item, rule_index, 1);
}

StatModifierRef Item::multiply_stat(const std::string& stat, double factor, const std::string& key,
                                    const std::string& duration, const Item* source_item,
                                    int64_t rule_index) {
    return ensure_stat_block().multiply_modifier(key, stat, factor, duration, source_item, rule_index, 1);
}

StatModifierRef Item::set_stat_modifier_value(const std::string& stat, const std::string& operation,
                                              double value, const std::string& key,
                                              const std::string& duration, const Item* source_item,
                                              int64_t rule_index) {
    return ensure_stat_block().set_modifier_value(key, stat, operation, value, duration, source_item,
                                                  rule_index);
}

int64_t Item::add_imperishable_charges(int64_t count) {
    if (count > 0) {
        imperishable_charges += count;
    }
    return imperishable_charges;
}

bool Item::consume_imperishable_charge() {
    if (imperishable_charges <= 0) {
        return false;
    }
    --imperishable_charges;
    return true;
}

bool Item::has_tag_named(std::string_view text) const {
    const std::optional<Tag> tag = tag_from_text(text);
    return tag && has_tag(*tag);
}

eng::Dictionary& Item::ensure_state_slot(int64_t rule_index) {
    if (rule_index < 0) {
        eng::Log::warning("Item", "rule state slot asked for a negative rule index");
        // Out-of-range asks share this one dictionary, so it is emptied each time to keep one
        // caller's writes from reaching the next; a reference from an earlier such ask sees its
        // contents vanish.
        _scratch_state.clear();
        return _scratch_state;
    }
    if (rule_index >= MAX_RULE_STATE_SLOTS) {
        eng::Log::warning("Item", "rule state slot index beyond the slot limit");
        _scratch_state.clear();
        return _scratch_state;
    }
    const auto index = static_cast<size_t>(rule_index);
    if (rule_state.size() <= index) {
        // Fills any gap with empty dictionaries: with 2 slots held, index 4 grows the list to 5.
        rule_state.resize(index + 1);
    }
    return rule_state[index];
}

}  // namespace game
