#pragma once

#include <string>

#include "engine/ui/rich_text_style.h"

namespace eng {

/// A stretch of plain text (UTF-8, newlines included) in one style: what the markup parser
/// makes and the rich layout consumes.
struct RichTextSpan {
    std::string text;
    RichTextStyle style;
    bool operator==(const RichTextSpan&) const = default;
};

}  // namespace eng
