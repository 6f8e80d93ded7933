/*
 * Reads and writes a rule's fields by name through typed pointers. `set` and `get` both look the
 * name up with `_find`, then visit the pointer, so the field's own type decides which values are
 * accepted and how they are converted. Nothing is buffered here: a successful `set` changes the
 * rule at once, and the rule must outlive this object.
 */
#include "game/items/rules/rule_tunables.h"

#include <cmath>

#include "engine/core/array.h"

namespace game {

namespace {

bool to_integer(const eng::Variant& value, int64_t& out) {
    if (value.is_int()) {
        out = value.as_int();
        return true;
    }
    if (value.is_float()) {
        const double real = value.as_float();
        // The bound stays below 2^63 (about 9.22e18), because casting a real outside the int64_t
        // range is undefined behaviour. NaN and the infinities are refused as well.
        if (std::isfinite(real) && std::trunc(real) == real && std::fabs(real) < 9.0e18) {
            out = static_cast<int64_t>(real);
            return true;
        }
    }
    return false;
}

bool to_real(const eng::Variant& value, double& out) {
    if (!value.is_number()) {
        return false;
    }
    out = value.as_float();
    return std::isfinite(out);
}

}  // namespace

// A name declared twice appears twice here, although `set` and `get` reach only its last
// declaration.
std::vector<std::string> RuleTunables::names() const {
    std::vector<std::string> result;
    result.reserve(_entries.size());
    for (const Entry& entry : _entries) {
        result.push_back(entry.name);
    }
    return result;
}

const RuleTunables::Entry* RuleTunables::_find(std::string_view name) const {
    // Later declarations win, so a rule kind may re-declare a base tunable with its own field.
    for (auto it = _entries.rbegin(); it != _entries.rend(); ++it) {
        if (it->name == name) {
            return &*it;
        }
    }
    return nullptr;
}

bool RuleTunables::has(std::string_view name) const {
    return _find(name) != nullptr;
}

// The lambda is instantiated once for each pointer type in `Field`, and `if constexpr` keeps only
// the branch for that type. A new field type therefore needs a branch of its own, or it falls into
// the last one, which assigns the value unconverted.
RuleTunables::SetResult RuleTunables::set(std::string_view name, const eng::Variant& value) {
    const Entry* entry = _find(name);
    if (entry == nullptr) {
        return SetResult::UNKNOWN_NAME;
    }
    bool ok = std::visit(
        [&value](auto* field) -> bool {
            using T = std::remove_pointer_t<decltype(field)>;
            if constexpr (std::is_same_v<T, bool>) {
                if (!value.is_bool())
                    return false;
                *field = value.as_bool();
                return true;
            } else if constexpr (std::is_same_v<T, int64_t>) {
                return to_integer(value, *field);
            } else if constexpr (std::is_same_v<T, double>) {
                return to_real(value, *field);
            } else if constexpr (std::is_same_v<T, std::string>) {
                if (!value.is_string())
                    return false;
                *field = value.as_string();
                return true;
            } else if constexpr (std::is_same_v<T, std::vector<double>>) {
                // Lists are gathered in a local and moved into the field at the end, so a bad
                // element halfway, as in [1, "x"], leaves the old list whole. An empty array is
                // accepted and clears the field.
                std::vector<double> list;
                if (value.is_float32_array()) {
                    // Each float is widened to double, so 0.1 stored as a float arrives as about
                    // 0.100000001.
                    for (float number : value.as_float32_array())
                        list.push_back(number);
                } else if (value.is_array()) {
                    for (const eng::Variant& item : value.as_array()) {
                        double number = 0.0;
                        if (!to_real(item, number))
                            return false;
                        list.push_back(number);
                    }
                } else {
                    return false;
                }
                *field = std::move(list);
                return true;
            } else if constexpr (std::is_same_v<T, std::vector<int64_t>>) {
                // Unlike the real list, this takes only a general array, not a float32 array.
                // Elements follow `to_integer`: [1, 2.0] becomes 1 and 2, while [1, 2.5] is
                // refused.
                if (!value.is_array())
                    return false;
                std::vector<int64_t> list;
                for (const eng::Variant& item : value.as_array()) {
                    int64_t number = 0;
                    if (!to_integer(item, number))
                        return false;
                    list.push_back(number);
                }
                *field = std::move(list);
                return true;
            } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
                if (!value.is_array())
                    return false;
                std::vector<std::string> list;
                for (const eng::Variant& item : value.as_array()) {
                    // Numbers are not turned into text: one element that is not a string refuses
                    // the whole list.
                    if (!item.is_string())
                        return false;
                    list.push_back(item.as_string());
                }
                *field = std::move(list);
                return true;
            } else if constexpr (std::is_same_v<T, eng::Dictionary>) {
                if (!value.is_dictionary())
                    return false;
                *field = value.as_dictionary();
                return true;
            } else {
                *field = value;
                // Only the Variant field gets here, so no value is ever the wrong type for it.
                return true;
            }
        },
        entry->field);
    return ok ? SetResult::OK : SetResult::WRONG_TYPE;
}

eng::Variant RuleTunables::get(std::string_view name) const {
    const Entry* entry = _find(name);
    if (entry == nullptr) {
        return {};
    }
    return std::visit(
        [](auto* field) -> eng::Variant {
            using T = std::remove_pointer_t<decltype(field)>;
            if constexpr (std::is_same_v<T, std::vector<double>> || std::is_same_v<T, std::vector<int64_t>> ||
                          std::is_same_v<T, std::vector<std::string>>) {
                // The typed lists are rebuilt element by element as a general array, a form `set`
                // accepts for all three list types. The result is a new array, so changing it does
                // not touch the rule's field.
                eng::Array list;
                for (const auto& item : *field)
                    list.push_back(eng::Variant(item));
                return eng::Variant(std::move(list));
            } else {
                return eng::Variant(*field);
            }
        },
        entry->field);
}

}  // namespace game
