#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/scene/node.h"

namespace game {

/// One text layer of a MegaScoreText: its `MainLabel` (the fire face, drawn through the fire
/// shader material when there is one) or its `GlowLabel` (the soft coloured glow under it).
/// Centred on its own origin across, with its baseline one text height below it, so both labels
/// of a mega text line up exactly. Its glyphs are made at the raster size and drawn scaled to the
/// font size, so a score of any size draws from glyphs made ahead of the round. Owned by its
/// MegaScoreText; it draws nothing while empty.
class MegaScoreLabel : public eng::Node {
public:
    explicit MegaScoreLabel(std::string name);

    /// `font_size` is the size the text looks; `raster_size` the one its glyphs are made at (the
    /// font size itself when 0 or below).
    void set_text(const std::string& text, int font_size, int raster_size = 0);
    const std::string& text() const { return _text; }
    int font_size() const { return _font_size; }
    int raster_size() const { return _raster_size; }

    /// Fill and outline; their alpha is multiplied by `set_alpha`. The outline is in pixels of the
    /// raster size (it is scaled with the glyphs).
    void set_colors(eng::Color fill, eng::Color outline, int outline_size);
    eng::Color fill_color() const { return _fill; }
    eng::Color outline_color() const { return _outline; }
    int outline_size() const { return _outline_size; }
    void set_alpha(double alpha);
    double alpha() const { return _alpha; }

    /// The shader material the text is drawn through; null draws plain text.
    void set_material(eng::MaterialRef material) { _material = std::move(material); }
    const eng::MaterialRef& material() const { return _material; }

    void draw(eng::DrawList& list) override;

private:
    std::string _text;
    int _font_size = 48;
    int _raster_size = 48;
    eng::Color _fill{1, 1, 1, 1};
    eng::Color _outline{0, 0, 0, 1};
    int _outline_size = 0;
    double _alpha = 1.0;
    eng::MaterialRef _material;
};

}  // namespace game
