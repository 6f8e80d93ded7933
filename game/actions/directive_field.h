#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/math.h"
#include "engine/core/variant.h"
#include "game/items/actor_link.h"
#include "game/items/rules/action_value.h"

namespace game {

class GameplayDirective;

/// One field of a command or effect kind, as the kind declares it once in its field list: the
/// name, how to read it, and who sees it. `get_field` answers the READ fields (the resolver builds
/// lifecycle payloads from them), `describe` shows the DESCRIBE fields in list order (the debug
/// dump and the test logs compare those texts), and a plain member is often both.
///
/// The reader is a data member pointer, a const member function pointer, or a function taking the
/// kind by const reference. Its result becomes a value the way the payloads hold it: an actor
/// link gives its actor, a shared pointer its item or record, anything else a plain value. A
/// described field whose reader gives none (e.g. an empty list) is left out of the description.
class DirectiveField {
public:
    enum class Use : uint8_t { READ = 1, DESCRIBE = 2, READ_AND_DESCRIBE = 3 };

    /// The name is not copied: list entries name their fields with literals.
    template <class Reader>
    DirectiveField(std::string_view name, Reader reader, Use use = Use::READ) : _name(name), _use(use) {
        using Owner = typename OwnerOf<Reader>::type;
        static_assert(std::is_base_of_v<GameplayDirective, Owner>, "a field reads a command or an effect");
        // The list belongs to the kind that returns it, so a directive read through it is that kind.
        _read = [reader = std::move(reader)](const GameplayDirective& directive) {
            return _value_of(std::invoke(reader, static_cast<const Owner&>(directive)));
        };
    }

    /// The catalogue id of the item a member holds, "" without one: how descriptions name items.
    template <class Pointer, class Owner>
    static auto catalog_id_of(Pointer Owner::*member) {
        return [member](const Owner& directive) {
            const auto& item = directive.*member;
            return item ? item->catalog_id : std::string();
        };
    }

    /// The number of entries of a list member, as descriptions count targets.
    template <class List, class Owner>
    static auto count_of(List Owner::*member) {
        return [member](const Owner& directive) { return static_cast<int64_t>((directive.*member).size()); };
    }
    /// Whether a vector member holds a value (is not the unset vector).
    template <class Owner>
    static auto is_set_of(eng::Vector2 Owner::*member) {
        return [member](const Owner& directive) { return !(directive.*member).is_unset(); };
    }

    std::string_view name() const { return _name; }
    bool is_read() const { return (static_cast<uint8_t>(_use) & static_cast<uint8_t>(Use::READ)) != 0; }
    bool is_described() const {
        return (static_cast<uint8_t>(_use) & static_cast<uint8_t>(Use::DESCRIBE)) != 0;
    }
    /// `directive` must be of the kind whose list holds this field.
    ActionValue read(const GameplayDirective& directive) const { return _read(directive); }

private:
    // The kind a reader reads: the class of a member pointer, or the parameter of a function object.
    template <class Reader>
    struct OwnerOf : OwnerOf<decltype(&Reader::operator())> {};
    template <class Member, class Owner>
    struct OwnerOf<Member Owner::*> {
        using type = Owner;
    };
    template <class Result, class Function, class Owner>
    struct OwnerOf<Result (Function::*)(const Owner&) const> {
        using type = Owner;
    };

    template <class T>
    static ActionValue _value_of(const ActorLink<T>& link) {
        return link.get();
    }
    template <class T>
    static ActionValue _value_of(const std::shared_ptr<T>& object) {
        return object;
    }
    static ActionValue _value_of(ActionValue value) { return value; }
    template <class T>
    requires(std::constructible_from<eng::Variant, const T&>) static ActionValue _value_of(const T& value) {
        return eng::Variant(value);
    }

    std::string_view _name;
    Use _use = Use::READ;
    std::function<ActionValue(const GameplayDirective&)> _read;
};

}  // namespace game
