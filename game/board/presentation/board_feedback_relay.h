#pragma once

#include <string>

#include "game/board/presentation/presentation_sink.h"

namespace eng {
class Layer;
}  // namespace eng

namespace game {

class BoardSceneLinks;
class BottomActions;

/// Where the play screen's presentation flush lands: texts, score expressions and shakes go to
/// the run's event bus for the effect layers; an item won on the board flies to the bag button
/// as a picture on the UI layer.
///
/// Owned by `BoardScene`; the UI layer and the bottom bar are nodes of the scene's tree.
class BoardFeedbackRelay : public PresentationSink {
public:
    BoardFeedbackRelay(const BoardSceneLinks& links, eng::Layer& ui, BottomActions& bottom);

    void money_text(double amount, eng::Vector2 canvas_position) override;
    void score_text(double amount, eng::Vector2 canvas_position, bool is_crit) override;
    void feedback_text(const std::string& text, eng::Vector2 canvas_position, eng::Color color) override;
    void score_expression(const eng::Dictionary& payload) override;
    void item_to_bag(const ItemRef& item, const eng::Dictionary& payload) override;
    void screen_shake(double amplitude, double duration) override;

private:
    const BoardSceneLinks& _links;
    eng::Layer& _ui;
    BottomActions& _bottom;
};

}  // namespace game
