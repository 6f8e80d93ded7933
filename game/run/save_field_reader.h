#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/array.h"
#include "engine/core/dictionary.h"
#include "engine/core/variant.h"

namespace game {

/// Reads the fields of a loaded autosave against their schema. Every read names its field by its
/// place in the file ("run_state.wallet_cash", "items[3].level"); a value of the field's type and
/// range is taken as it is, anything else gives the fallback (or the nearest value in range) and
/// one line naming the field and the value, so a damaged file never loads in silence. A field the
/// run cannot do without (`Need::ESSENTIAL`: the ball slots, the equipped ids, the cash, the level)
/// marks the whole save as damaged instead; the loader then refuses it with one line naming the
/// first such field. Keys the schema does not know are reported too: a byte flip that renames a key
/// must not pass unseen.
///
/// Lines are held until `finish`: a refused save gives its one refusal line and nothing else, a
/// loaded one its first MAX_LINES lines and a count of the rest. One per load, on the main thread.
class SaveFieldReader {
public:
    enum class Need { OPTIONAL, ESSENTIAL };

    static constexpr size_t MAX_LINES = 20;
    /// The longest text a save holds (ids, keys, names): anything longer is a fault. Every text
    /// loaded is written again, some twice (a modifier's key is its map key and a field), so
    /// without a bound a save could grow past the cap at the next save point.
    static constexpr size_t MAX_TEXT = 256;
    /// Longer values are cut in the lines (the file may hold anything).
    static constexpr size_t MAX_SHOWN_VALUE = 80;

    /// `reporter` prefixes the lines ("RunSaveService").
    explicit SaveFieldReader(std::string reporter);
    SaveFieldReader(const SaveFieldReader&) = delete;
    SaveFieldReader& operator=(const SaveFieldReader&) = delete;
    /// Logs what is still held, as `finish` does.
    ~SaveFieldReader();

    /// Names the fields read while it lives as children of `part` ("items[3]", "stat_block").
    class Scope {
    public:
        Scope(SaveFieldReader& reader, std::string_view part);
        Scope(SaveFieldReader& reader, std::string_view part, size_t index);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        SaveFieldReader& _reader;
        size_t _length;
    };

    /// A whole number in min..max. A value out of range is clamped (or, when essential, damages
    /// the save); a real with no fraction counts as a whole number.
    int64_t integer(const eng::Dictionary& data, std::string_view key, int64_t fallback, int64_t min,
                    int64_t max, Need need = Need::OPTIONAL);
    /// The same for a value in hand (the entry of a map), named `key` under the current scope.
    int64_t integer_value(std::string_view key, const eng::Variant& value, int64_t fallback, int64_t min,
                          int64_t max, Need need = Need::OPTIONAL);
    /// A finite number in min..max, clamped like `integer`. JSON null (what the writer makes of a
    /// real that is not finite) is a fault like any other type.
    double real(const eng::Dictionary& data, std::string_view key, double fallback, double min, double max,
                Need need = Need::OPTIONAL);
    bool boolean(const eng::Dictionary& data, std::string_view key, bool fallback);
    std::string text(const eng::Dictionary& data, std::string_view key, std::string_view fallback = {});
    /// The object under `key`; an empty one when missing or of another type (the latter reported).
    const eng::Dictionary& object(const eng::Dictionary& data, std::string_view key,
                                  Need need = Need::OPTIONAL);
    /// The list under `key`, or an empty one like `object`.
    const eng::Array& list(const eng::Dictionary& data, std::string_view key, Need need = Need::OPTIONAL);
    /// The texts of the list under `key`; an entry of another type is reported and left out.
    std::vector<std::string> texts(const eng::Dictionary& data, std::string_view key,
                                   Need need = Need::OPTIONAL);
    /// Whether the key is there at all; a missing essential key damages the save.
    bool present(const eng::Dictionary& data, std::string_view key, Need need = Need::OPTIONAL);

    /// Whether a map key of the save (a modifier's, a counter's) is at most MAX_TEXT long; a
    /// longer one is reported and its entry is left out.
    bool usable_key(const std::string& key);
    /// Reports every key of `data` that is not in `known`.
    void unknown_keys(const eng::Dictionary& data, std::initializer_list<std::string_view> known);
    /// How many of `count` entries of the container under `key` are read: at most `limit`; the rest
    /// is reported once.
    size_t bounded(std::string_view key, size_t count, size_t limit);

    /// `key` (under the current scope) holds `value`, which is wrong for the reason given.
    void fault(std::string_view key, const eng::Variant& value, std::string_view why,
               Need need = Need::OPTIONAL);
    /// A fault that is not about one value ("no ball slot").
    void damage(const std::string& what);
    /// A line of the loader's own (a dropped item), held and capped with the rest.
    void note(const std::string& line);

    /// A save written by this version holds every essential field, so a missing one is damage; an
    /// older save brought up to date may lack some, which then take their defaults. True at first.
    void set_missing_is_damage(bool missing_is_damage) { _missing_is_damage = missing_is_damage; }

    bool damaged() const { return !_damage.empty(); }
    /// The first damage and how many more there are, for the refusal line; "" when there is none.
    std::string damage_summary() const;
    /// Logs the held lines (none when the save was damaged: its refusal line says it all) and
    /// forgets them.
    void finish();

    /// The dotted name of `key` under the current scope.
    std::string field(std::string_view key) const;
    /// `value` as a short JSON text safe for a log line.
    static std::string shown(const eng::Variant& value);

private:
    /// data.lookup(key), trying first the entry after the last one found: fields are mostly read
    /// in the order they were written.
    const eng::Variant* find(const eng::Dictionary& data, std::string_view key);
    /// An essential field that is absent damages a save written by this version.
    void missing(std::string_view key, Need need);

    std::string _reporter;
    const eng::Dictionary* _cursor_data = nullptr;
    size_t _cursor = 0;
    std::string _scope;
    std::vector<std::string> _lines;
    size_t _unlisted = 0;
    std::string _damage;
    size_t _more_damage = 0;
    bool _missing_is_damage = true;
};

}  // namespace game
