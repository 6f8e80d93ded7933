#pragma once

#include <string>
#include <vector>

#include "engine/core/dictionary.h"
#include "engine/core/math.h"
#include "engine/core/variant.h"
#include "game/actions/board/board_feedback.h"
#include "game/board/runtime/board_events.h"
#include "game/core/vfx_handle.h"
#include "game/items/item.h"

namespace game {

class ActionFrame;
class BallActor;
class BoardRuntimeHost;
class BucketActor;
class GameEventBus;
class PegActor;
class PegFieldController;
class RunCatalog;

/// Where every visible reaction of the board becomes a signal: score texts, the score expression
/// of a landing, feedback and money texts, the score shake, haptic pulses, HUD refreshes and
/// effect requests, all on the board's one event stream. It only shows: the score and cash it shows were
/// committed to `RoundScore`.
///
/// One per play screen (the board's `feedback`), owned by GameplayController; holds its links
/// and the board's event stream (not owned) and nothing else. Positions are canvas positions.
class BoardFeedbackPresenter : public BoardFeedback {
public:
    static constexpr double SCREEN_SHAKE_FULL_SCORE = 256.0;
    static constexpr double SCREEN_SHAKE_MIN_AMPLITUDE = 1.0;
    static constexpr double SCREEN_SHAKE_MAX_AMPLITUDE = 14.0;
    static constexpr double SCREEN_SHAKE_MIN_DURATION = 0.04;
    static constexpr double SCREEN_SHAKE_MAX_DURATION = 0.22;
    static constexpr eng::Vector2 COIN_FLIP_FEEDBACK_OFFSET{0.0f, -48.0f};
    /// Every feedback text is shown this far above the point asked for.
    static constexpr eng::Vector2 FEEDBACK_TEXT_OFFSET{0.0f, -36.0f};

    struct Shake {
        double amplitude = 0.0;
        double duration = 0.0;
    };

    /// What the presenter reads; each may be null. Effects go to the run's event bus, a score
    /// term's source is found on the peg field.
    struct Links {
        BoardRuntimeHost* host = nullptr;
        GameEventBus* event_bus = nullptr;
        PegFieldController* pegs = nullptr;
        // An entry inherited from a stat modifier names its source by catalogue id only.
        RunCatalog* catalog = nullptr;
    };

    /// Without events nothing is shown.
    void setup(BoardEvents* events);
    void link(const Links& links) { _links = links; }

    // ---- score and cash ---------------------------------------------------------------------
    void show_score(double amount, eng::Vector2 position, bool is_crit) override;
    void show_landing_score(double amount, eng::Vector2 position, bool is_crit,
                            const ActionFrame& frame) override;
    void show_speed_score(double amount, eng::Vector2 position) override;
    /// Amplitude and duration of the shake for a score; zero for 0 or less (no shake).
    static Shake shake_for_amount(double amount);
    void emit_money_text(double amount, eng::Vector2 position) override;

    // ---- texts and effects ------------------------------------------------------------------
    void show_feedback_text(const std::string& text, eng::Vector2 position,
                            eng::Color color = DEFAULT_TEXT_COLOR) override;
    void show_multiplier_text(double multiplier, eng::Vector2 position) override;
    static eng::Vector2 get_coin_flip_feedback_position(eng::Vector2 position);
    std::string format_compact_number(double value) override;
    std::string tr_feedback(const std::string& key) override;
    /// Forwards to the run's event bus: the completion handle when asked for, else null. Null and
    /// nothing requested without an event bus.
    VfxHandleRef emit_vfx(const std::string& vfx_id, eng::Vector2 position, const eng::Dictionary& params,
                          bool await_completion) override;
    bool plays_vfx(bool await_completion) const override;
    void request_hud_update(bool animate_score = false) override;

    // ---- score expression helpers (pure) ------------------------------------------------------
    /// "x2", "x1.5", "x1.33".
    static std::string multiplier_label(double value);
    /// "+10", "-3", "+0".
    static std::string base_label(double value);
    /// Gives each term its "target_amount"; the last one always ends on `final_amount`.
    static std::vector<eng::Dictionary> stage_terms(const std::vector<eng::Dictionary>& terms,
                                                    double start_amount, double final_amount);

private:
    void _shake(double amount);
    double _round_target() const;
    eng::Vector2 _term_source_position(const ItemRef& source_item, const std::string& source_item_id,
                                       BallActor* ball, BucketActor* bucket) const;

    Links _links;
    // Without a board's stream the presenter shows to nobody.
    BoardEvents _unwired;
    BoardEvents* _events = &_unwired;
};

}  // namespace game
