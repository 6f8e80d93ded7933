#include "game/board/hud/round_warmup.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/translation.h"
#include "engine/core/variant.h"
#include "engine/render/draw_list.h"
#include "engine/render/font.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/program_warmup.h"
#include "engine/ui/text_metrics.h"
#include "engine/ui/theme.h"
#include "game/board/actors/bucket.h"
#include "game/board/actors/bucket_label.h"
#include "game/board/actors/item_picture.h"
#include "game/board/hud/objectives_panel.h"
#include "game/board/hud/scoreboard.h"
#include "game/core/score_value.h"
#include "game/fx/screen/floating_text_layer.h"
#include "game/fx/screen/mega_score_text.h"
#include "game/fx/screen/multiplier_projectile.h"
#include "game/fx/screen/score_expression_float.h"
#include "game/items/ball_item.h"
#include "game/items/bucket_item.h"
#include "game/items/item_rule.h"
#include "game/items/peg_item.h"
#include "game/items/relic_item.h"
#include "game/items/rules/rule_tunables.h"
#include "game/itemtext/feedback_text.h"
#include "game/rules/space/black_hole_consume_growth.h"
#include "game/rules/space/supernova_behavior.h"
#include "game/run/game_state.h"
#include "game/run/items_database.h"

namespace game {

namespace {

// Every character of the breakdown's signed compact scores ("+1.23K", "-4.5e40").
constexpr const char* BREAKDOWN_CHARACTERS = "+-.0123456789eKMBTQaiSxpOcNoD";

// Every character of a landing's term labels as they fly into its score ("x3", "1.5", "+4", "-2").
constexpr const char* TERM_LABEL_CHARACTERS = "x+-.0123456789";

// Every character of a bucket's label ("x12", "$+3", "$-1").
constexpr const char* BUCKET_LABEL_CHARACTERS = "x$+-0123456789";

// The catalogue ids of the items the rules of `item` may bring into play mid-round: those their
// tunables name (a split's fragments, a copy's standard ball, the gems a mine may turn into) and
// those a rule picks at play time from a set of its own (what a supernova collapses into, the
// ball a black hole throws back).
void add_fetched_ids(const Item& item, std::vector<std::string>& out) {
    const auto add = [&out](const eng::Variant& value) {
        if (value.is_string()) {
            out.push_back(value.as_string());
        }
    };
    for (const auto& rule : item.rules) {
        if (rule == nullptr) {
            continue;
        }
        RuleTunables tunables;
        rule->describe_tunables(tunables);
        for (const std::string& name : tunables.names()) {
            const eng::Variant value = tunables.get(name);
            if (value.is_array()) {
                for (const eng::Variant& entry : value.as_array()) {
                    add(entry);
                }
            } else {
                add(value);
            }
        }
        if (dynamic_cast<const SupernovaBehavior*>(rule.get()) != nullptr) {
            out.emplace_back(SupernovaBehavior::NEUTRON_STAR_CATALOG_ID);
            out.emplace_back(SupernovaBehavior::BLACK_HOLE_CATALOG_ID);
        } else if (dynamic_cast<const BlackHoleConsumeGrowth*>(rule.get()) != nullptr) {
            out.emplace_back(BlackHoleConsumeGrowth::STANDARD_BALL_CATALOG_ID);
        }
    }
}

// The characters beyond the digits of the score popups of each thousandfold tier from `lowest`
// to `highest`: three digits each so the decimal point shows, and the tier of `highest` itself.
std::string score_characters_between(double lowest, double highest) {
    std::string found;
    const auto add = [&found](const std::string& text) {
        for (const char c : text) {
            if ((c < '0' || c > '9') && found.find(c) == std::string::npos) {
                found.push_back(c);
            }
        }
    };
    for (double value = lowest * 1.23; value < highest; value *= 1000.0) {
        add(ScoreValue::format_score_popup(value));
    }
    if (highest >= lowest) {
        add(ScoreValue::format_score_popup(highest));
    }
    return found;
}

}  // namespace

const std::string& RoundWarmup::large_score_characters() {
    // Written by the score texts' own formatter, from ten million to the largest score of all,
    // past the last suffix.
    static const std::string characters = score_characters_between(1e7, ScoreValue::MAX_VALUE);
    return characters;
}

namespace {

// A mega text shows one score of at least a tenth of the target, and no single score comes near
// a thousand times the largest shown before it: each mega raster of a glyph is large, and every
// tier beyond would open glyph pages (megabytes) that almost no round draws from.
constexpr double MEGA_COMPACT_FROM = 1e7;
constexpr double MEGA_REACH = 1000.0;

double mega_reach_of(double score) {
    return std::min(ScoreValue::finite(std::max(ScoreValue::finite(score), 1.0) * MEGA_REACH),
                    ScoreValue::MAX_VALUE);
}

}  // namespace

std::string RoundWarmup::mega_score_characters(double target_score) {
    const double target = std::max(ScoreValue::finite(target_score), 1.0);
    const double lowest = std::max(MEGA_COMPACT_FROM, FloatingTextLayer::MEGA_THRESHOLD_RATIO * target);
    const double highest = mega_reach_of(target);
    if (highest < lowest) {
        return {};
    }
    // The decimal point of every tier's three-digit forms ("+12.3M"), then each tier's letters.
    std::string characters = ".";
    for (const char c : score_characters_between(lowest, highest)) {
        if (c != '.') {
            characters.push_back(c);
        }
    }
    return characters;
}

void RoundWarmup::reach_single_score(double single_score) {
    const double highest = mega_reach_of(single_score);
    if (!(highest > _mega_highest)) {
        return;
    }
    const double lowest = std::max(_mega_highest, MEGA_COMPACT_FROM);
    _mega_highest = highest;
    if (highest < lowest) {
        return;
    }
    std::string added = _mega_made.empty() ? "." : "";
    for (const char c : score_characters_between(lowest, highest)) {
        if (_mega_made.find(c) == std::string::npos && added.find(c) == std::string::npos) {
            added.push_back(c);
        }
    }
    if (added.empty()) {
        return;
    }
    _mega_made += added;
    _add_single_score_texts(added, added);
    request_redraw();
}

void RoundWarmup::_add_single_score_texts(const std::string& mega, const std::string& expression) {
    for (const int size : MegaScoreText::RASTER_SIZES) {
        for (const int outline : {MegaScoreText::FACE_RASTER_OUTLINE, MegaScoreText::GLOW_RASTER_OUTLINE}) {
            add_text({size, true, outline, mega});
        }
    }
    for (const int outline : {ScoreExpressionFloat::OUTLINE_SIZE, ScoreExpressionFloat::HALO_OUTLINE,
                              ScoreExpressionFloat::FLASH_HALO_OUTLINE}) {
        add_text({ScoreExpressionFloat::BASE_FONT_SIZE, true, outline, expression});
    }
}

RoundWarmup::RoundWarmup() : eng::Node(NODE_NAME) {}

RoundWarmup& RoundWarmup::start(eng::Node& owner, const GameState& state) {
    auto* warmup = dynamic_cast<RoundWarmup*>(owner.find_child(NODE_NAME));
    if (warmup == nullptr) {
        warmup = owner.make_child<RoundWarmup>();
    }
    warmup->_clear();
    warmup->_fill(owner, state);
    warmup->request_redraw();
    return *warmup;
}

void RoundWarmup::finish(eng::Node& owner) {
    if (auto* warmup = dynamic_cast<RoundWarmup*>(owner.find_child(NODE_NAME))) {
        warmup->finish_now();
    }
    // The entry built what the round draws with: the driver's compiler need not stay for play.
    eng::ProgramWarmup::release_compiler_when_built();
}

void RoundWarmup::reach(eng::Node& owner, double single_score) {
    if (auto* warmup = dynamic_cast<RoundWarmup*>(owner.find_child(NODE_NAME))) {
        warmup->reach_single_score(single_score);
    }
}

void RoundWarmup::_clear() {
    _mega_highest = 0.0;
    _mega_made.clear();
    _pictures.clear();
    _texts.clear();
    _next_picture = 0;
    _next_text = 0;
}

int RoundWarmup::_least_bucket_label_size(const eng::Node& owner, const std::vector<ItemRef>& dealt) {
    // The room the board's cards leave their labels, and the texts they may show: those of the
    // buckets on the board and of those the rules may deal.
    std::vector<double> rooms;
    std::vector<std::string> texts;
    const auto add_text_of = [&texts](const BucketItem& bucket) {
        if (!bucket.empty_bucket) {
            texts.push_back(
                Bucket::label_for(bucket.get_configured_score_value(), bucket.get_configured_cash_value()));
        }
    };
    std::vector<const eng::Node*> open{&owner};
    while (!open.empty()) {
        const eng::Node* node = open.back();
        open.pop_back();
        if (const auto* bucket = dynamic_cast<const Bucket*>(node)) {
            rooms.push_back(bucket->label_room_width());
            if (!bucket->label_text().empty()) {
                texts.push_back(bucket->label_text());
            }
            continue;
        }
        for (const auto& child : node->get_children()) {
            open.push_back(child.get());
        }
    }
    for (const ItemRef& item : dealt) {
        if (const auto* bucket = dynamic_cast<const BucketItem*>(item.get())) {
            add_text_of(*bucket);
        }
    }
    int least = Bucket::LABEL_FONT_SIZE;
    BucketLabel label;
    label.font_size = Bucket::LABEL_FONT_SIZE;
    label.outline_size = Bucket::LABEL_OUTLINE_SIZE;
    for (const double room : rooms) {
        label.max_width = room;
        for (const std::string& text : texts) {
            label.text = text;
            least = std::min(least, label.fitted_font_size());
        }
    }
    return least;
}

void RoundWarmup::_fill(const eng::Node& owner, const GameState& state) {
    if (state.database == nullptr) {
        return;
    }
    const ItemsDatabase& items = *state.database;
    // What the round may show: the run's pegs, relics and balls, then every item their rules may
    // bring in and, in turn, those items' rules.
    std::vector<ItemRef> shown;
    for (const auto& peg : items.get_equipped_pegs()) {
        shown.push_back(peg);
    }
    for (const auto& relic : items.get_equipped_relics()) {
        shown.push_back(relic);
    }
    for (const auto& relic : items.get_active_bag_relics()) {
        shown.push_back(relic);
    }
    for (const auto& ball : items.get_equipped_balls()) {
        shown.push_back(ball);
    }
    std::erase(shown, nullptr);
    const size_t loaded = shown.size();
    std::vector<std::string> ids;
    for (size_t i = 0; i < shown.size(); ++i) {
        ids.clear();
        add_fetched_ids(*shown[i], ids);
        for (const std::string& id : ids) {
            ItemRef item = items.get_template_by_catalog_id(id);
            const bool drawn_kind = dynamic_cast<const BallItem*>(item.get()) != nullptr ||
                                    dynamic_cast<const PegItem*>(item.get()) != nullptr ||
                                    dynamic_cast<const RelicItem*>(item.get()) != nullptr ||
                                    dynamic_cast<const BucketItem*>(item.get()) != nullptr;
            if (drawn_kind && std::find(shown.begin(), shown.end(), item) == shown.end()) {
                shown.push_back(std::move(item));
            }
        }
    }
    // A ball shows its board picture once dropped and its icon in the breakdown; a peg its icon
    // in the breakdown and, when a rule turns one into it mid-round, its board picture (those
    // on the board at load are made with the board); a relic its icon, in the breakdown or
    // flying to the bag; a bucket a rule deals (the empty slot, the jackpot) its card's icon.
    for (size_t i = 0; i < shown.size(); ++i) {
        const Item* item = shown[i].get();
        if (const auto* ball = dynamic_cast<const BallItem*>(item)) {
            if (ball->is_3d) {
                add_picture(ItemPicture::ball_surface(*ball));
                add_picture(ItemPicture::ball_surface(*ball, ItemPicture::CARD_SURFACE_PIXELS));
            } else {
                add_picture(ItemPicture::ball_face(*ball));
            }
        } else if (const auto* peg = dynamic_cast<const PegItem*>(item); peg != nullptr && i >= loaded) {
            add_picture(ItemPicture::peg(*peg));
        }
        add_picture(ItemPicture::icon(item));
    }

    // The objectives card drops in with the first shot: its title, its target and the
    // breakdown's scores.
    add_text({ObjectivesPanel::TITLE_FONT_SIZE, false, eng::Theme::get_default().font_outline_size,
              eng::Translation::instance().tr(ObjectivesPanel::TITLE_KEY)});
    const std::string target = ScoreValue::format_compact(ScoreValue::finite(state.target_score));
    add_text(
        {ObjectivesPanel::font_size_for(target), false, eng::Theme::get_default().font_outline_size, target});
    add_text(
        {ObjectivesPanel::ROW_FONT_SIZE, false, ObjectivesPanel::ROW_OUTLINE_SIZE, BREAKDOWN_CHARACTERS});

    // A rule may change a bucket's multiplier or cash mid-round ("x12" over "$+3"), or deal a
    // bucket whose label is too wide for its card ("x100") and so shrinks: at every size the
    // shrink steps through for the widest of them.
    const int least_label_size = std::min(Bucket::LABEL_FONT_SIZE, _least_bucket_label_size(owner, shown));
    for (int size = Bucket::LABEL_FONT_SIZE; size >= least_label_size; --size) {
        add_text({size, true, Bucket::LABEL_OUTLINE_SIZE, BUCKET_LABEL_CHARACTERS});
    }

    // A landing's terms fly into its score with their labels, a negative one's sign first made
    // when a score falls below nothing.
    add_text({MultiplierProjectile::LABEL_FONT_SIZE, true, MultiplierProjectile::LABEL_OUTLINE_SIZE,
              TERM_LABEL_CHARACTERS});

    // Scores of ten million and more end in a suffix letter ("+12.3M") or an exponent, and a
    // round's total may reach them far beyond its target: those characters are made at the
    // scoreboard's sizes, half of them a frame. A single score's texts (the mega texts' rasters,
    // the score expression) are large glyphs, made for the tiers up to a thousand times the
    // target, and further as the round's scores grow. A negative score leads with its sign
    // ("-1.2K").
    const std::string large = "-" + large_score_characters();
    const auto add_large = [this, &large](int size, bool bold, int outline) {
        const size_t half = (large.size() + 1) / 2;
        add_text({size, bold, outline, large.substr(0, half)});
        add_text({size, bold, outline, large.substr(half)});
    };
    _mega_made = mega_score_characters(state.target_score);
    _mega_highest = mega_reach_of(state.target_score);
    _add_single_score_texts(_mega_made, "-" + _mega_made);
    for (const int size : {Scoreboard::SCORE_FONT_SIZE, Scoreboard::BEST_FONT_SIZE}) {
        add_large(size, false, eng::Theme::get_default().font_outline_size);
    }

    // A ball that joins floats its translated name up ("+name"); the Latin letters are made
    // with the floating texts, the other scripts' only here, for the names of the run's items
    // and of those their rules may bring in.
    std::vector<std::string> seen;
    for (const ItemRef& item : shown) {
        std::string text = FeedbackText::text(
            FeedbackText::BALL_JOINED, {eng::Variant(eng::Translation::instance().tr(item->display_name))});
        if (std::find(seen.begin(), seen.end(), text) != seen.end()) {
            continue;
        }
        seen.push_back(text);
        add_text({FloatingTextLayer::FONT_SIZE, false, FloatingTextLayer::OUTLINE_SIZE, std::move(text)});
    }

    // A rule may widen a label beyond anything load saw ("x1000"), and the label then shrinks
    // to a size none of the above made: every size down to the least a label takes, last, so
    // that what the round shows most keeps its place on the first glyph page and these small
    // glyphs take what room is left, or a small page of their own that is uploaded only if such
    // a label is ever drawn.
    for (int size = least_label_size - 1; size >= BucketLabel::MIN_FONT_SIZE; --size) {
        add_text({size, true, Bucket::LABEL_OUTLINE_SIZE, BUCKET_LABEL_CHARACTERS});
    }
}

void RoundWarmup::add_picture(eng::TextureRef picture) {
    if (picture != nullptr && !picture->is_painted() &&
        std::find(_pictures.begin(), _pictures.end(), picture) == _pictures.end()) {
        _pictures.push_back(std::move(picture));
    }
}

void RoundWarmup::add_text(Text text) {
    if (!text.text.empty() && text.font_size > 0) {
        _texts.push_back(std::move(text));
    }
}

void RoundWarmup::finish_now() {
    if (_drawn) {
        _make(_pictures.size(), _texts.size());
    }
}

void RoundWarmup::draw(eng::DrawList& list) {
    (void)list;
    _drawn = true;
    if (is_done()) {
        return;
    }
    _make(PICTURES_PER_FRAME, 1);
    if (!is_done()) {
        request_redraw();
    }
}

void RoundWarmup::_make(size_t pictures, size_t texts) {
    for (; pictures > 0 && _next_picture < _pictures.size(); --pictures, ++_next_picture) {
        _pictures[_next_picture]->ensure_painted();
    }
    if (texts == 0 || _next_text >= _texts.size()) {
        return;
    }
    // Drawn into a list of its own: the glyphs are made, nothing reaches the frame.
    eng::DrawList scratch;
    eng::TextMetrics& metrics = eng::Theme::get_default().text_metrics();
    const uint64_t textures_before = eng::Texture::created_count();
    for (; texts > 0 && _next_text < _texts.size(); --texts, ++_next_text) {
        const Text& text = _texts[_next_text];
        if (eng::Font* font = metrics.font(text.font_size, text.bold)) {
            const eng::GlyphAtlas* atlas = font->atlas();
            const size_t glyphs_before = atlas != nullptr ? atlas->glyph_count() : 0;
            scratch.draw_string(font, eng::Vector2(), text.text, eng::Color(1, 1, 1, 1), text.outline,
                                eng::Color(0, 0, 0, 1));
            _glyphs_made += atlas != nullptr ? atlas->glyph_count() - glyphs_before : 0;
        }
    }
    _textures_made += eng::Texture::created_count() - textures_before;
}

}  // namespace game
