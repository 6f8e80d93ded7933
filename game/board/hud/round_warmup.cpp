#include "game/board/hud/round_warmup.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/translation.h"
#include "engine/core/variant.h"
#include "engine/render/draw_list.h"
#include "engine/ui/text_metrics.h"
#include "engine/ui/theme.h"
#include "game/board/actors/item_picture.h"
#include "game/board/hud/objectives_panel.h"
#include "game/core/score_value.h"
#include "game/fx/screen/floating_text_layer.h"
#include "game/fx/screen/mega_score_text.h"
#include "game/items/ball_item.h"
#include "game/items/item_rule.h"
#include "game/items/peg_item.h"
#include "game/items/relic_item.h"
#include "game/items/rules/rule_tunables.h"
#include "game/itemtext/feedback_text.h"
#include "game/run/game_state.h"
#include "game/run/items_database.h"

namespace game {

namespace {

// Every character of the breakdown's signed compact scores ("+1.23K", "-4.5e40").
constexpr const char* BREAKDOWN_CHARACTERS = "+-.0123456789eKMBTQaiSxpOcNoD";

// The ball templates the rules of `item` name in their tunables: the balls they may add to the
// board mid-round (a split's fragments, a copy's standard ball).
void add_named_balls(const Item& item, const ItemsDatabase& items,
                     std::vector<std::shared_ptr<BallItem>>& out) {
    const auto add = [&](const eng::Variant& value) {
        if (!value.is_string()) {
            return;
        }
        auto ball = items.get_ball_template_by_catalog_id(value.as_string());
        if (ball != nullptr && std::find(out.begin(), out.end(), ball) == out.end()) {
            out.push_back(std::move(ball));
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
    }
}

// The characters beyond the digits of the mega score texts a round of `target_score` can show
// from ten million up, empty when it can show none: a mega text is at least a tenth of the
// target, and no single score comes near a thousand times it.
std::string large_score_characters(double target_score) {
    constexpr double COMPACT_FROM = 1e7;
    constexpr double REACH = 1000.0;
    const double target = std::max(ScoreValue::finite(target_score), 1.0);
    const double lowest = std::max(COMPACT_FROM, FloatingTextLayer::MEGA_THRESHOLD_RATIO * target);
    const double highest = ScoreValue::finite(target * REACH);
    if (highest < lowest) {
        return {};
    }
    std::string characters;
    const auto add = [&characters](const std::string& text) {
        for (const char c : text) {
            if ((c < '0' || c > '9') && characters.find(c) == std::string::npos) {
                characters.push_back(c);
            }
        }
    };
    // One score of each thousandfold tier between, and the decimal point every tier shows.
    add(".");
    for (double value = lowest; value < highest * 1000.0; value *= 1000.0) {
        add(ScoreValue::format_score_popup(std::min(value, highest)));
        if (value >= ScoreValue::MAX_VALUE / 1000.0) {
            break;
        }
    }
    return characters;
}

}  // namespace

RoundWarmup::RoundWarmup() : eng::Node(NODE_NAME) {}

RoundWarmup& RoundWarmup::start(eng::Node& owner, const GameState& state) {
    auto* warmup = dynamic_cast<RoundWarmup*>(owner.find_child(NODE_NAME));
    if (warmup == nullptr) {
        warmup = owner.make_child<RoundWarmup>();
    }
    warmup->_clear();
    warmup->_fill(state);
    warmup->request_redraw();
    return *warmup;
}

void RoundWarmup::finish(eng::Node& owner) {
    if (auto* warmup = dynamic_cast<RoundWarmup*>(owner.find_child(NODE_NAME))) {
        warmup->finish_now();
    }
}

void RoundWarmup::_clear() {
    _pictures.clear();
    _texts.clear();
    _next_picture = 0;
    _next_text = 0;
}

void RoundWarmup::_fill(const GameState& state) {
    if (state.database == nullptr) {
        return;
    }
    const ItemsDatabase& items = *state.database;
    std::vector<ItemRef> held;
    std::vector<std::shared_ptr<BallItem>> balls;
    for (const auto& ball : items.get_equipped_balls()) {
        if (ball != nullptr) {
            balls.push_back(ball);
        }
    }
    for (const auto& peg : items.get_equipped_pegs()) {
        if (peg != nullptr) {
            held.push_back(peg);
            add_picture(ItemPicture::icon(peg.get()));
        }
    }
    std::vector<std::shared_ptr<RelicItem>> relics = items.get_equipped_relics();
    for (auto& relic : items.get_active_bag_relics()) {
        relics.push_back(std::move(relic));
    }
    for (const auto& relic : relics) {
        if (relic != nullptr) {
            held.push_back(relic);
            add_picture(ItemPicture::icon(relic.get()));
        }
    }
    for (size_t i = 0; i < balls.size(); ++i) {
        add_named_balls(*balls[i], items, balls);
    }
    for (const ItemRef& item : std::vector<ItemRef>(held)) {
        add_named_balls(*item, items, balls);
    }
    // A ball shows its board picture once dropped and its icon in the breakdown; a peg's board
    // picture is made with the board, its icon is not.
    for (const auto& ball : balls) {
        held.push_back(ball);
        if (ball->is_3d) {
            add_picture(ItemPicture::ball_surface(*ball));
            add_picture(ItemPicture::ball_surface(*ball, ItemPicture::CARD_SURFACE_PIXELS));
        } else {
            add_picture(ItemPicture::ball_face(*ball));
        }
        add_picture(ItemPicture::ball_face(*ball, ItemPicture::CARD_PIXELS));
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

    // Mega score texts of ten million and more end in a suffix letter ("+12.3M") or an exponent:
    // the characters of the scores this round can reach are made at every raster size.
    const std::string large = large_score_characters(state.target_score);
    if (!large.empty()) {
        for (const int size : MegaScoreText::RASTER_SIZES) {
            add_text({size, true, MegaScoreText::FACE_RASTER_OUTLINE, large});
            add_text({size, true, MegaScoreText::GLOW_RASTER_OUTLINE, large});
        }
    }

    // A ball that joins floats its translated name up ("+name"); the Latin letters are made
    // with the floating texts, the other scripts' only here, for the names of the run's items
    // and of the balls their rules may add.
    std::vector<std::string> seen;
    for (const ItemRef& item : held) {
        std::string text = FeedbackText::text(
            FeedbackText::BALL_JOINED, {eng::Variant(eng::Translation::instance().tr(item->display_name))});
        if (std::find(seen.begin(), seen.end(), text) != seen.end()) {
            continue;
        }
        seen.push_back(text);
        add_text({FloatingTextLayer::FONT_SIZE, false, FloatingTextLayer::OUTLINE_SIZE, std::move(text)});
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
    for (; texts > 0 && _next_text < _texts.size(); --texts, ++_next_text) {
        const Text& text = _texts[_next_text];
        if (eng::Font* font = metrics.font(text.font_size, text.bold)) {
            scratch.draw_string(font, eng::Vector2(), text.text, eng::Color(1, 1, 1, 1), text.outline,
                                eng::Color(0, 0, 0, 1));
        }
    }
}

}  // namespace game
