#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/rich_text_span.h"

namespace eng {

/// Parses the square-bracket markup the game writes into styled spans. Tags:
/// [color=#RRGGBB] / [color=#RRGGBBAA], [b], [i], [code] (mono), [center],
/// [outline_size=n], [outline_color=#...], [rainbow freq= sat= val=], each closed by [/name];
/// [lb] and [rb] stand for literal brackets; a newline breaks the line.
///
/// It never fails: a tag left open runs to the end of the text, a closing tag for a tag that
/// is not open is dropped, a tag whose name or value it does not know (and a "[" without "]")
/// shows as ordinary text. Stateless.
class RichTextMarkup {
public:
    /// Consecutive text in the same style is merged into one span; empty text gives no spans.
    static std::vector<RichTextSpan> parse(std::string_view markup);
    /// The text the markup shows, without its tags (escapes resolved).
    static std::string plain_text(std::string_view markup);
};

}  // namespace eng
