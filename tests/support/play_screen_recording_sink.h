/*
 * Keeps what a presentation flush delivers so that a test can compare it afterwards. Each call
 * adds a tag to `order` and its data to the list for its kind, so the sequence across kinds and
 * the values within a kind can be checked separately. Nothing is drawn, merged or cleared between
 * flushes.
 */
#pragma once

#include <string>
#include <vector>

#include "game/board/presentation/presentation_sink.h"

namespace test {

/// Records every delivery of a presentation flush, in order, as a short tag per call.
class PlayScreenRecordingSink : public game::PresentationSink {
public:
    struct Score {
        double amount;
        eng::Vector2 position;
        bool crit;
    };
    // The nth "score" tag here belongs to the nth entry of `scores`, and the other kinds pair up
    // the same way.
    std::vector<std::string> order;
    std::vector<Score> scores;
    std::vector<std::string> feedback;
    std::vector<double> money;
    std::vector<eng::Dictionary> expressions;
    std::vector<eng::Dictionary> flights;
    std::vector<std::pair<double, double>> shakes;

    // The position is dropped; of the text calls, `score_text` alone keeps it.
    void money_text(double amount, eng::Vector2) override {
        order.push_back("money");
        money.push_back(amount);
    }
    void score_text(double amount, eng::Vector2 position, bool crit) override {
        order.push_back("score");
        scores.push_back({amount, position, crit});
    }
    void feedback_text(const std::string& text, eng::Vector2, eng::Color) override {
        order.push_back("feedback");
        feedback.push_back(text);
    }
    void score_expression(const eng::Dictionary& payload) override {
        order.push_back("expression");
        expressions.push_back(payload);
    }
    void item_to_bag(const game::ItemRef&, const eng::Dictionary& payload) override {
        order.push_back("flight");
        flights.push_back(payload);
    }
    void screen_shake(double amplitude, double duration) override {
        order.push_back("shake");
        shakes.emplace_back(amplitude, duration);
    }
};

}  // namespace test
