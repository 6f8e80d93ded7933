/*
 * Splits comma-separated text into records in one forward pass over a borrowed view. The position
 * and line counter persist between calls, so next_record resumes right after the line break that
 * ended the previous record. Cells are built character by character because quoting can drop or
 * merge characters of the source. read_all drives the same reader until it reports the end.
 */
#include "engine/core/csv_reader.h"

namespace eng {

namespace {

constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

}  // namespace

CsvReader::CsvReader(std::string_view text) : _text(text) {
    if (_text.substr(0, UTF8_BOM.size()) == UTF8_BOM) {
        _pos = UTF8_BOM.size();
    }
}

bool CsvReader::next_record(std::vector<std::string>& cells) {
    cells.clear();
    if (_pos >= _text.size()) {
        return false;
    }
    // Saved before scanning, since line breaks inside quoted fields advance _line within one
    // record.
    _record_line = _line;
    const size_t size = _text.size();

    // A line with nothing on it holds no cells at all, not one empty cell.
    if (_text[_pos] == '\n' || (_text[_pos] == '\r' && _pos + 1 < size && _text[_pos + 1] == '\n')) {
        _pos += _text[_pos] == '\r' ? 2 : 1;
        ++_line;
        return true;
    }

    std::string field;
    bool in_quotes = false;
    bool at_field_start = true;
    while (_pos < size) {
        const char c = _text[_pos];
        if (in_quotes) {
            if (c == '"') {
                if (_pos + 1 < size && _text[_pos + 1] == '"') {
                    field.push_back('"');
                    _pos += 2;
                } else {
                    // at_field_start stays false here, so a later quote in the same field is plain
                    // text: "a"b"c gives ab"c.
                    in_quotes = false;
                    ++_pos;
                }
                continue;
            }
            if (c == '\r' && _pos + 1 < size && _text[_pos + 1] == '\n') {
                field.push_back('\n');
                _pos += 2;
                ++_line;
                continue;
            }
            if (c == '\n') {
                ++_line;
            }
            field.push_back(c);
            ++_pos;
            continue;
        }
        if (c == '"' && at_field_start) {
            in_quotes = true;
            at_field_start = false;
            ++_pos;
            continue;
        }
        if (c == ',') {
            cells.push_back(std::move(field));
            // A moved-from string has unspecified contents, so it is emptied before reuse.
            field.clear();
            at_field_start = true;
            ++_pos;
            continue;
        }
        // A '\r' without a following '\n' does not end the record; it falls through and is kept in
        // the field.
        if (c == '\n' || (c == '\r' && _pos + 1 < size && _text[_pos + 1] == '\n')) {
            _pos += c == '\r' ? 2 : 1;
            ++_line;
            cells.push_back(std::move(field));
            return true;
        }
        field.push_back(c);
        at_field_start = false;
        ++_pos;
    }
    if (in_quotes) {
        _unterminated_quote = true;
    }
    // Also closes a record that ends in a comma: "a," gives two cells, "a" and an empty one.
    cells.push_back(std::move(field));
    return true;
}

std::vector<std::vector<std::string>> CsvReader::read_all(std::string_view text) {
    std::vector<std::vector<std::string>> records;
    CsvReader reader(text);
    std::vector<std::string> cells;
    while (reader.next_record(cells)) {
        records.push_back(cells);
    }
    return records;
}

}  // namespace eng
