#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/node.h"
#include "engine/ui/label.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/rich_text_layout.h"
#include "engine/ui/widget.h"

namespace test {

/// A text that does not fit where it is shown: which label, what it says, and how it fails.
struct TextMisfit {
    std::string path;
    std::string text;
    std::string problem;
};

/// What a text must keep to beyond its own box.
struct TextFitRules {
    /// Global rectangle every line must lie in (a card's face inside its border); empty: none.
    eng::Rect bounds;
    /// Widgets no line may cross (an icon, the rarity stars, a button).
    std::vector<const eng::Widget*> obstacles;
    /// No two texts may cross each other (a wrapped name running into the description).
    bool texts_apart = true;
};

/// Tolerance for rounding of positions and advances, in pixels.
inline constexpr double TEXT_FIT_SLACK = 1.0;

/// One laid-out text as the player sees it: its label, shown text and its lines' boxes, global.
struct ShownText {
    const eng::Widget* widget = nullptr;
    std::string text;
    eng::Rect box;
    std::vector<eng::Rect> lines;
    bool cut_word = false;
};

inline std::string shown_text_of(const eng::Widget& widget) {
    if (const auto* label = dynamic_cast<const eng::Label*>(&widget)) {
        return label->get_text();
    }
    if (const auto* rich = dynamic_cast<const eng::RichText*>(&widget)) {
        return rich->get_parsed_text();
    }
    return {};
}

/// The lines of a Label or RichText in global space (where they are drawn), or nothing for any
/// other widget or a text without glyphs.
inline ShownText shown_text(const eng::Widget& widget) {
    ShownText shown;
    shown.widget = &widget;
    shown.text = shown_text_of(widget);
    const eng::RichTextLayout* layout = nullptr;
    double y = 0.0;
    if (const auto* label = dynamic_cast<const eng::Label*>(&widget)) {
        layout = &label->get_layout();
        y = label->get_text_top();
    } else if (const auto* rich = dynamic_cast<const eng::RichText*>(&widget)) {
        layout = &rich->get_layout();
    }
    if (layout == nullptr) {
        return shown;
    }
    const eng::Transform global = widget.get_global_transform();
    const auto to_global = [&](eng::Vector2 a, eng::Vector2 b) {
        const eng::Vector2 p = global.xform(a);
        const eng::Vector2 q = global.xform(b);
        return eng::Rect(std::min(p.x, q.x), std::min(p.y, q.y), std::fabs(q.x - p.x), std::fabs(q.y - p.y));
    };
    shown.box = to_global(eng::Vector2(), widget.get_size());
    for (const eng::RichTextLineBox& line : layout->lines()) {
        if (line.width <= 0.0f) {
            continue;
        }
        shown.lines.push_back(to_global(eng::Vector2(line.x, y + line.top),
                                        eng::Vector2(line.x + line.width, y + line.top + line.height)));
    }
    shown.cut_word = layout->has_cut_word();
    return shown;
}

inline bool inside(const eng::Rect& inner, const eng::Rect& outer, double slack = TEXT_FIT_SLACK) {
    return inner.position.x >= outer.position.x - slack && inner.position.y >= outer.position.y - slack &&
           inner.end().x <= outer.end().x + slack && inner.end().y <= outer.end().y + slack;
}

inline bool crosses(const eng::Rect& a, const eng::Rect& b, double slack = TEXT_FIT_SLACK) {
    const eng::Rect shrunk(a.position.x + slack, a.position.y + slack, std::max(0.0, a.size.x - 2 * slack),
                           std::max(0.0, a.size.y - 2 * slack));
    return shrunk.size.x > 0.0 && shrunk.size.y > 0.0 && shrunk.intersects(b);
}

/// Every Label and RichText shown under `root` (itself included), in tree order.
inline void collect_shown_texts(const eng::Node& node, std::vector<ShownText>& out) {
    if (!node.is_visible()) {
        return;
    }
    if (const auto* widget = dynamic_cast<const eng::Widget*>(&node)) {
        if (dynamic_cast<const eng::Label*>(widget) != nullptr ||
            dynamic_cast<const eng::RichText*>(widget) != nullptr) {
            ShownText shown = shown_text(*widget);
            if (!shown.lines.empty()) {
                out.push_back(std::move(shown));
            }
        }
    }
    for (const auto& child : node.get_children()) {
        collect_shown_texts(*child, out);
    }
}

/// Checks every shown text under `root`: its lines lie in its own box (nothing clipped or
/// spilling out), no word is cut for want of room, the lines keep inside `rules.bounds`, off the
/// obstacles and off each other.
inline std::vector<TextMisfit> find_text_misfits(const eng::Node& root, const TextFitRules& rules = {}) {
    std::vector<ShownText> texts;
    collect_shown_texts(root, texts);
    std::vector<TextMisfit> misfits;
    const auto add = [&](const ShownText& shown, std::string problem) {
        misfits.push_back({shown.widget->get_path(), shown.text, std::move(problem)});
    };
    const auto describe = [](const eng::Rect& r) {
        const auto n = [](double v) { return std::to_string(static_cast<int>(std::lround(v))); };
        return "(" + n(r.position.x) + ", " + n(r.position.y) + ", " + n(r.size.x) + " x " + n(r.size.y) +
               ")";
    };
    const bool bounded = rules.bounds.size.x > 0.0 && rules.bounds.size.y > 0.0;
    for (const ShownText& shown : texts) {
        for (const eng::Rect& line : shown.lines) {
            if (!inside(line, shown.box)) {
                add(shown, "a line " + describe(line) + " leaves its box " + describe(shown.box));
                break;
            }
        }
        if (shown.cut_word) {
            add(shown, "a word is cut for want of room");
        }
        for (const eng::Rect& line : shown.lines) {
            if (bounded && !inside(line, rules.bounds)) {
                add(shown, "a line " + describe(line) + " leaves the card " + describe(rules.bounds));
                break;
            }
        }
        for (const eng::Widget* obstacle : rules.obstacles) {
            if (obstacle == nullptr || !obstacle->is_visible_on_stage()) {
                continue;
            }
            const eng::Rect rect = obstacle->get_global_rect();
            for (const eng::Rect& line : shown.lines) {
                if (crosses(line, rect)) {
                    add(shown, "a line " + describe(line) + " runs into " + obstacle->get_name() + " " +
                                   describe(rect));
                    break;
                }
            }
        }
    }
    if (rules.texts_apart) {
        for (size_t a = 0; a < texts.size(); ++a) {
            for (size_t b = a + 1; b < texts.size(); ++b) {
                bool crossed = false;
                for (const eng::Rect& la : texts[a].lines) {
                    for (const eng::Rect& lb : texts[b].lines) {
                        crossed = crossed || crosses(la, lb);
                    }
                }
                if (crossed) {
                    add(texts[a],
                        "runs into \"" + texts[b].text + "\" (" + texts[b].widget->get_path() + ")");
                }
            }
        }
    }
    return misfits;
}

}  // namespace test
