#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/translation.h"
#include "game/actions/score/score_modifier_entry.h"
#include "game/actions/score/score_trace.h"
#include "game/board/actors/ball.h"
#include "game/board/actors/bucket.h"
#include "game/flow/csv_translation_loader.h"
#include "game/items/ball_item.h"
#include "game/items/item.h"
#include "game/itemtext/item_description.h"
#include "tests/support/shipped_board.h"

namespace test {

/// One shipped ball played on a ShippedBoard, for the item tables: the ball is equipped from its
/// definition, and every step the table takes returns what it set off.
struct BallPlay {
    ShippedBoard board;
    std::shared_ptr<game::BallItem> ball;
    /// The ball in play, once launched.
    game::Ball* node = nullptr;
    /// Numbers a step keeps from before it, for the check after it.
    std::vector<double> before;

    explicit BallPlay(std::string_view catalog_id) : ball(board.add_ball(catalog_id)) {}

    double stat(const game::ItemRef& item, std::string_view id) {
        return item ? item->get_stat_value(id, &board.run.ensure_stat_modifier_registry()) : 0.0;
    }
    double stat(std::string_view id) { return stat(ball, id); }

    /// The first rule of class `Rule` on `item`, whose numbers the card shows; a failure (and a
    /// rule with the class's defaults) when the definition carries none.
    template <class Rule>
    const Rule& rule(const game::ItemRef& item) {
        if (item) {
            for (const auto& candidate : item->rules) {
                if (auto* typed = dynamic_cast<const Rule*>(candidate.get())) {
                    return *typed;
                }
            }
        }
        ADD_FAILURE() << (item ? item->catalog_id : std::string("no item")) << " carries no "
                      << Rule::RULE_CLASS;
        static const Rule none;
        return none;
    }
    template <class Rule>
    const Rule& rule() {
        return rule<Rule>(ball);
    }

    /// The player's launch at `position`, with what its roll and drop set off.
    BoardStep launch(eng::Vector2 position = {360.0f, 200.0f}) {
        return board.record([&] {
            board.controller.balls()->set_player_drop_pending_count_after_drop(0);
            node = board.controller.balls()->drop_ball(ball, position, true);
        });
    }
    BoardStep hit(int64_t slot) { return board.hit(node, slot); }
    /// `times` hits of the peg in `slot`, their steps one after the other.
    BoardStep hits(int64_t slot, int times) {
        BoardStep all;
        for (int i = 0; i < times; ++i) {
            append(all, hit(slot));
        }
        return all;
    }
    /// The ball dropping into bucket `index` through the bucket's own landing (an empty bucket
    /// takes the landing and settles nothing).
    BoardStep land(int64_t index) {
        game::Bucket* bucket = board.bucket(index);
        EXPECT_NE(bucket, nullptr) << "no bucket " << index;
        EXPECT_NE(node, nullptr) << "no ball in play";
        return board.record([&] {
            if (bucket != nullptr && node != nullptr) {
                // Placed over the bucket as it falls in, keeping its speed.
                const eng::Vector2 velocity = node->get_linear_velocity();
                node->set_global_pos(bucket->get_global_position());
                node->set_linear_velocity(velocity);
                bucket->process_landing(*node);
            }
        });
    }

    /// The score of every bucket of the field, in field order.
    std::vector<double> bucket_scores() {
        std::vector<double> scores;
        for (game::Bucket* slot : board.controller.buckets()->bucket_slots()) {
            scores.push_back(board.controller.buckets()->get_bucket_score_value(slot));
        }
        return scores;
    }

    bool peg_gone_for_round(int64_t slot) {
        return board.controller.pegs()->round_destroyed_peg_slots.count(slot) > 0;
    }
    int balls_in_play() { return board.controller.balls()->get_active_ball_count(); }
    bool shown(std::string_view text) const {
        for (const auto& t : board.texts) {
            if (t == text) {
                return true;
            }
        }
        return false;
    }

    static void append(BoardStep& into, const BoardStep& step) {
        into.frames.insert(into.frames.end(), step.frames.begin(), step.frames.end());
    }
};

/// The shipped English texts while it lives; the catalogue is emptied again afterwards, as the
/// other tests expect it.
struct ShippedEnglishTexts {
    ShippedEnglishTexts() {
        game::CsvTranslationLoader().reload_translations();
        eng::Translation::instance().set_locale("en");
    }
    ~ShippedEnglishTexts() {
        eng::Translation::instance().clear();
        eng::Translation::instance().set_locale("en");
    }
    ShippedEnglishTexts(const ShippedEnglishTexts&) = delete;
    ShippedEnglishTexts& operator=(const ShippedEnglishTexts&) = delete;
};

/// The card of a shipped definition as the player reads it: the English card text without its
/// markup.
inline std::string card_words(const game::ItemRef& definition) {
    const std::string rich = game::ItemDescription::card_text_rich_left(definition.get());
    std::string plain;
    bool in_tag = false;
    for (const char c : rich) {
        if (c == '[') {
            in_tag = true;
        } else if (c == ']') {
            in_tag = false;
        } else if (!in_tag) {
            plain += c;
        }
    }
    return plain;
}

/// A number as the cards write it: whole numbers without a point, else at most two decimals.
inline std::string card_number(double value) {
    if (std::abs(value - std::round(value)) < 1e-9) {
        return std::to_string(static_cast<int64_t>(std::llround(value)));
    }
    std::string text = std::to_string(std::round(value * 100.0) / 100.0);
    while (!text.empty() && text.back() == '0') {
        text.pop_back();
    }
    return text;
}

/// The sum of one lane's entries in an action's settlement.
inline double lane_sum(const game::ActionFrameRef& frame, std::string_view lane) {
    double sum = 0.0;
    for (const auto& entry : frame->settlement->trace->entries) {
        sum += entry->lane == lane ? entry->value : 0.0;
    }
    return sum;
}
/// The product of one lane's entries (1 without any).
inline double lane_product(const game::ActionFrameRef& frame, std::string_view lane) {
    double product = 1.0;
    for (const auto& entry : frame->settlement->trace->entries) {
        product *= entry->lane == lane ? entry->value : 1.0;
    }
    return product;
}
/// The commands of one type that an action itself committed (not those of its children).
template <class Command>
std::vector<std::shared_ptr<Command>> committed_by(const game::ActionFrameRef& frame, std::string_view type) {
    std::vector<std::shared_ptr<Command>> found;
    for (const auto& command : frame ? frame->commands : std::vector<game::GameplayCommandRef>{}) {
        if (command && command->type_name() == type) {
            if (auto typed = std::dynamic_pointer_cast<Command>(command)) {
                found.push_back(typed);
            }
        }
    }
    return found;
}
/// The single action of `type` in a step; a failure (and null) when there is not exactly one.
inline game::ActionFrameRef only(const BoardStep& step, std::string_view type) {
    const auto found = step.of(type);
    EXPECT_EQ(found.size(), 1u) << "actions " << type;
    return found.size() == 1 ? found.front() : nullptr;
}

}  // namespace test
