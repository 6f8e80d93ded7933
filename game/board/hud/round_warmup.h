#pragma once

#include <string>
#include <vector>

#include "engine/render/texture.h"
#include "engine/scene/node.h"
#include "game/items/item.h"

namespace game {

class GameState;

/// What a round shows only once its balls are in play, made while the board enters: the
/// pictures of the run's items and of those their rules may bring in mid-round (a dropped ball's
/// face, the breakdown's icons, the gem a mine turns into) and the glyphs of texts first drawn
/// then (the objectives card's title and numbers, the suffix letters of large scores, the
/// "+name" status texts of those items in the active language). Without it each would be painted or
/// rasterised and uploaded in the middle of play.
///
/// A node of the play screen that draws nothing itself: each drawn frame it paints one of the
/// pictures and makes the glyphs of one text, into a scratch list, so the work is spread over
/// the entry (some thirty frames of its seventy); `finish` makes what is left before the first drop. A run
/// that draws no frame (headless) paints and rasterises nothing, as it would not have mid-round either.
class RoundWarmup : public eng::Node {
public:
    static constexpr const char* NODE_NAME = "RoundWarmup";
    static constexpr int PICTURES_PER_FRAME = 1;

    struct Text {
        int font_size = 0;
        bool bold = false;
        int outline = 0;
        std::string text;
    };

    RoundWarmup();

    /// The warm-up under `owner` (made there the first time), refilled with what the round of
    /// `state` will show: its pictures are made at once, painted over the next drawn frames.
    static RoundWarmup& start(eng::Node& owner, const GameState& state);
    /// Makes what the warm-up under `owner` has not made yet, if a frame was ever drawn.
    static void finish(eng::Node& owner);
    /// Tells the warm-up under `owner` (if any) of a single score the round shows: see
    /// `reach_single_score`.
    static void reach(eng::Node& owner, double single_score);

    /// Every character beyond the digits of a score text of ten million and more: the suffix
    /// letters, the decimal point and the exponent's "e".
    static const std::string& large_score_characters();
    /// Those of them the mega texts of a round of `target_score` can show: the tiers from a tenth
    /// of the target (and ten million) to a thousand times it; empty below ten million.
    static std::string mega_score_characters(double target_score);
    /// A single score a thousand times the target is out of the mega texts' tiers, but it never
    /// comes out of nowhere: once a score is shown, the tiers up to a thousand times it are made
    /// over the next drawn frames, a text a frame, long before any score reaches them. Only the
    /// characters not made yet are added; a score within reach adds nothing.
    void reach_single_score(double single_score);
    /// The highest single score the mega texts' characters are made for.
    double mega_reach() const { return _mega_highest; }

    void add_picture(eng::TextureRef picture);
    void add_text(Text text);
    /// Paints and makes everything left now, if a frame was ever drawn.
    void finish_now();

    bool is_done() const { return _next_picture >= _pictures.size() && _next_text >= _texts.size(); }
    /// The glyph images and textures (glyph pages) its texts have made, over its whole life: what
    /// it makes ahead in play is told apart from what a text drawn in play would make itself.
    size_t glyphs_made() const { return _glyphs_made; }
    uint64_t textures_made() const { return _textures_made; }
    const std::vector<eng::TextureRef>& pictures() const { return _pictures; }
    const std::vector<Text>& texts() const { return _texts; }

    void draw(eng::DrawList& list) override;

private:
    void _clear();
    void _fill(const eng::Node& owner, const GameState& state);
    /// The least size a bucket label of the round shrinks to, over the cards under `owner` and
    /// the texts of their buckets and of the buckets among `dealt`.
    static int _least_bucket_label_size(const eng::Node& owner, const std::vector<ItemRef>& dealt);
    /// Makes at most `pictures` pictures and `texts` texts of what is left.
    void _make(size_t pictures, size_t texts);
    /// Adds the texts of a single score's characters at every look it is drawn in: `mega` at the
    /// mega texts' rasters, `expression` at the score expression's outlines.
    void _add_single_score_texts(const std::string& mega, const std::string& expression);

    std::vector<eng::TextureRef> _pictures;
    std::vector<Text> _texts;
    size_t _next_picture = 0;
    size_t _next_text = 0;
    bool _drawn = false;
    double _mega_highest = 0.0;
    std::string _mega_made;
    size_t _glyphs_made = 0;
    uint64_t _textures_made = 0;
};

}  // namespace game
