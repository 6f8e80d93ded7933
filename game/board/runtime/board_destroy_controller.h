#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "game/actions/board/board_destroy_services.h"
#include "game/actions/destroy_kind.h"
#include "game/items/destroy_event.h"
#include "game/items/peg_destroy_event.h"

namespace game {

class ActionResolver;
class BoardActionRuntime;
class BoardBallPlay;
class BoardFeedback;
class BoardRoundLedger;
class BoardRuntimeHost;
class DestroyRequest;
class ItemsDatabase;
class PegFieldController;
class PegItem;
class RunLoadoutService;
class RunState;
class TestLogger;

/// The one place where a ball or a peg leaves the board. Every removal first becomes a destroy
/// request that rules decide at once (cancel, block with an imperishable charge, or redirect a
/// peg destroy to another peg); then the controller shows the text (the requester's, "Lost",
/// "Peg Gone", or "Imperishable" when blocked, each in the player's language), queues the
/// "destroy_payout" action and carries the removal out for the shot, the round or the run.
///
/// One per play screen (the board's `destroy`), owned by GameplayController; stateless between
/// calls. Source kinds are DestroyEvent::Source (balls) and PegDestroyEvent::Source (pegs).
class BoardDestroyController : public BoardDestroyServices {
public:
    /// What the controller works with; each may be null, and the owner links again whenever one
    /// of them is rebuilt. Without the action runtime's resolver no rule decides a request.
    struct Links {
        BoardRuntimeHost* host = nullptr;
        BoardActionRuntime* actions = nullptr;
        PegFieldController* pegs = nullptr;
        BoardBallPlay* balls = nullptr;
        BoardRoundLedger* rounds = nullptr;
        BoardFeedback* feedback = nullptr;
    };

    void setup(RunState* run_state, ItemsDatabase* database, RunLoadoutService* loadout);
    void link(const Links& links) { _links = links; }

    bool destroy_ball_temp(BallActor* ball, const std::string& feedback_text,
                           DestroyEvent::Source source_kind, const ItemRef& source_item,
                           BallActor* source_ball, PegActor* source_peg) override;
    bool destroy_ball_perm(BallActor* ball, DestroyEvent::Source source_kind, const ItemRef& source_item,
                           BallActor* source_ball, PegActor* source_peg) override;
    void destroy_peg_temp_node(PegActor* peg, PegDestroyEvent::Source source_kind, const ItemRef& source_item,
                               BallActor* source_ball, PegActor* source_peg, bool show_feedback) override;
    bool destroy_peg_for_round_node(PegActor* peg, PegDestroyEvent::Source source_kind,
                                    const ItemRef& source_item, BallActor* source_ball, PegActor* source_peg,
                                    bool show_feedback) override;
    void destroy_peg_perm_node(PegActor* peg, PegDestroyEvent::Source source_kind, const ItemRef& source_item,
                               BallActor* source_ball, PegActor* source_peg) override;
    void destroy_peg_perm(const std::shared_ptr<PegItem>& peg_item, PegDestroyEvent::Source source_kind,
                          const ItemRef& source_item, BallActor* source_ball, PegActor* source_peg);
    void add_perm_ball_to_deck(std::shared_ptr<BallItem> ball_item, eng::Vector2 feedback_position) override;
    void emit_destroy_event(const std::shared_ptr<DestroyEvent>& event);
    void emit_peg_destroy_event(const std::shared_ptr<PegDestroyEvent>& event);

private:
    enum class PegPath { TEMP, ROUND, PERMANENT };

    bool _destroy_ball(BallActor* ball, DestroyEvent::Kind kind, const std::string& text,
                       DestroyEvent::Source source_kind, const ItemRef& source_item, BallActor* source_ball,
                       PegActor* source_peg);
    bool _destroy_peg(PegActor* peg, const std::shared_ptr<PegItem>& peg_item, PegPath path,
                      PegDestroyEvent::Source source_kind, const ItemRef& source_item, BallActor* source_ball,
                      PegActor* source_peg, bool show_feedback);
    void _resolve_request(const std::shared_ptr<DestroyRequest>& request);
    void _feedback(const DestroyRequest& request, const std::string& text);
    std::shared_ptr<DestroyEvent> _ball_event(const DestroyRequest& request) const;
    std::shared_ptr<PegDestroyEvent> _peg_event(const DestroyRequest& request) const;
    bool _carry_out_redirect(const std::shared_ptr<DestroyRequest>& request, const std::string& text);
    void _remove_ball_from_deck(const std::shared_ptr<BallItem>& ball_item,
                                const std::shared_ptr<DestroyEvent>& event);
    /// "ball_destroy"; `spent` is the imperishable charges the guards spent on the request.
    void _log_ball_destroy(BallActor* ball, DestroyKind kind, DestroyEvent::Source source_kind,
                           const ItemRef& source_item, bool blocked, bool with_blocked, int64_t spent);
    /// "peg_destroy": the peg asked to go, how its request was decided and the charges its item kept.
    void _log_peg_destroy(const DestroyRequest& request, DestroyKind kind);
    int64_t _peg_slot_for(const DestroyRequest& request) const;
    ActionResolver* _resolver() const;
    TestLogger* _recording_logger() const;

    Links _links;
    RunState* _run_state = nullptr;
    ItemsDatabase* _database = nullptr;
    RunLoadoutService* _loadout = nullptr;
};

}  // namespace game
