#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/dictionary.h"
#include "engine/core/variant.h"

namespace game {

/// The typed tunables of one rule object: names bound to the rule's own fields, so content can
/// set them by name and the item text can list them. Built on demand by
/// `ItemRule::describe_tunables` for one call and dropped: it points into the rule it describes,
/// which is why a clone (a plain copy of the fields) keeps every tunable.
class RuleTunables {
public:
    enum class SetResult { OK, UNKNOWN_NAME, WRONG_TYPE };

    void add(std::string name, bool* field) { _entries.push_back({std::move(name), field}); }
    void add(std::string name, int64_t* field) { _entries.push_back({std::move(name), field}); }
    void add(std::string name, double* field) { _entries.push_back({std::move(name), field}); }
    void add(std::string name, std::string* field) { _entries.push_back({std::move(name), field}); }
    void add(std::string name, std::vector<double>* field) { _entries.push_back({std::move(name), field}); }
    void add(std::string name, std::vector<int64_t>* field) { _entries.push_back({std::move(name), field}); }
    void add(std::string name, std::vector<std::string>* field) {
        _entries.push_back({std::move(name), field});
    }
    void add(std::string name, eng::Dictionary* field) { _entries.push_back({std::move(name), field}); }
    /// Any value at all (kept as given).
    void add(std::string name, eng::Variant* field) { _entries.push_back({std::move(name), field}); }

    /// In declaration order.
    std::vector<std::string> names() const;
    bool has(std::string_view name) const;
    /// Converts where that loses nothing (an integer into a real field, a whole real into an
    /// integer field, a list of numbers into a real list); anything else is WRONG_TYPE and the
    /// field keeps its value.
    SetResult set(std::string_view name, const eng::Variant& value);
    /// The field's value as a Variant; null for an unknown name.
    eng::Variant get(std::string_view name) const;

private:
    using Field =
        std::variant<bool*, int64_t*, double*, std::string*, std::vector<double>*, std::vector<int64_t>*,
                     std::vector<std::string>*, eng::Dictionary*, eng::Variant*>;
    struct Entry {
        std::string name;
        Field field;
    };
    const Entry* _find(std::string_view name) const;

    std::vector<Entry> _entries;
};

}  // namespace game
