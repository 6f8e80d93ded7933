#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace game {

/// A text of a score entry drawn mostly from texts that outlive it (a lane's operation, a
/// duration, the ids of the item the entry holds): it points at that text, and holds a text of its
/// own only when it is given one.
/// Reads as a `const std::string&`, so callers compare and store it as the text it stands for;
/// a recycled entry takes a new value for the cost of a pointer instead of copying it.
class ScoreEntryText {
public:
    ScoreEntryText() = default;
    /// Points at `lasting`, which must outlive the text (the lane table's texts, the durations, an
    /// item's ids while the entry holds the item).
    static ScoreEntryText lasting(const std::string& text) {
        ScoreEntryText made;
        made._lasting = &text;
        return made;
    }

    ScoreEntryText& operator=(std::string_view text) {
        _lasting = nullptr;
        _own.assign(text);
        return *this;
    }
    ScoreEntryText& operator=(const std::string& text) { return *this = std::string_view(text); }
    ScoreEntryText& operator=(const char* text) { return *this = std::string_view(text); }
    void point_at(const std::string& lasting) { _lasting = &lasting; }
    void clear() {
        _lasting = nullptr;
        _own.clear();
    }

    const std::string& text() const { return _lasting ? *_lasting : _own; }
    /// The outliving text pointed at, or null for a text of its own. Two entries pointing at the
    /// same text read the same for as long as both live.
    const std::string* lasting_text() const { return _lasting; }
    bool empty() const { return text().empty(); }

    operator const std::string&() const { return text(); }  // NOLINT(google-explicit-constructor)
    operator std::string_view() const { return text(); }    // NOLINT(google-explicit-constructor)

    friend bool operator==(const ScoreEntryText& a, const ScoreEntryText& b) { return a.text() == b.text(); }
    friend bool operator==(const ScoreEntryText& a, std::string_view b) { return a.text() == b; }

private:
    const std::string* _lasting = nullptr;
    std::string _own;
};

std::ostream& operator<<(std::ostream& out, const ScoreEntryText& text);

}  // namespace game
