#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// Reads comma-separated records from a text held by the caller (the view must outlive the reader).
/// - A UTF-8 byte order mark at the very start is skipped.
/// - Records end at "\n" or "\r\n" outside quotes; a blank line is a record with no cells.
/// - A field that starts with a double quote is quoted: it may hold commas and line breaks (a
///   quoted "\r\n" reads as "\n"), and two double quotes inside it stand for one. Text after the
///   closing quote up to the next comma is kept as it is. A quote inside an unquoted field is
///   an ordinary character.
/// - A quote still open at the end of the text takes the rest of the text into its field; the
///   reader keeps the record and reports it through unterminated_quote().
/// No trimming and no escapes beyond the quoting: cell texts come back as written.
class CsvReader {
public:
    explicit CsvReader(std::string_view text);

    /// Fills `cells` with the next record; false (and `cells` emptied) once the text is used up.
    /// A final line break does not start another record.
    bool next_record(std::vector<std::string>& cells);
    /// 1-based line on which the record last returned began.
    size_t record_line() const { return _record_line; }
    /// True once a record ran into the end of the text inside a quoted field.
    bool unterminated_quote() const { return _unterminated_quote; }

    /// Every record of `text`, for callers that want them all at once.
    static std::vector<std::vector<std::string>> read_all(std::string_view text);

private:
    std::string_view _text;
    size_t _pos = 0;
    size_t _line = 1;
    size_t _record_line = 0;
    bool _unterminated_quote = false;
};

}  // namespace eng
