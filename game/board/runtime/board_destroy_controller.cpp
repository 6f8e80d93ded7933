/*
 * Destroys balls and pegs on the board, either for now or for the whole run. The destroy calls
 * build a DestroyRequest and have the action resolver decide it. They then read the outcome from
 * the flags left on that same request: cancelled, redirected, blocked or removed. The order
 * matters: the decision comes first, then the destroy event is built from the decided request, and
 * the actor or slot is given up after that. Blocked destroys still emit their event, while
 * cancelled ones emit none. The linked board parts may be null, and the steps that need a missing
 * one are skipped or replaced by a simpler fallback.
 */
#include "game/board/runtime/board_destroy_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/translation.h"
#include "game/actions/action_frame.h"
#include "game/actions/action_payload.h"
#include "game/actions/action_result.h"
#include "game/actions/action_source.h"
#include "game/actions/board/board_feedback.h"
#include "game/actions/gameplay_action.h"
#include "game/board/actors/peg.h"
#include "game/board/actors/peg_field_controller.h"
#include "game/board/runtime/board_action_runtime.h"
#include "game/board/runtime/board_ball_play.h"
#include "game/board/runtime/board_round_ledger.h"
#include "game/board/runtime/board_runtime_host.h"
#include "game/core/test_logger.h"
#include "game/items/ball_actor.h"
#include "game/items/ball_item.h"
#include "game/items/destroy_payout_event.h"
#include "game/items/destroy_request.h"
#include "game/items/peg_actor.h"
#include "game/items/peg_item.h"
#include "game/items/run_state.h"
#include "game/itemtext/feedback_text.h"
#include "game/run/game_state.h"
#include "game/run/items_database.h"
#include "game/run/run_loadout_service.h"

namespace game {

// Any of the three may be null, as each use tests first. The run state and the database serve as
// fallbacks for when the host has no GameState; the loadout is what drops a permanently destroyed
// peg from the run.
void BoardDestroyController::setup(RunState* run_state, ItemsDatabase* database, RunLoadoutService* loadout) {
    _run_state = run_state;
    _database = database;
    _loadout = loadout;
}

// Looked up on each call and not kept, so a relinked action runtime takes effect at once. Null
// means there are no rules to ask: requests then fall back to the target's own charges, and
// destroy events are not emitted.
ActionResolver* BoardDestroyController::_resolver() const {
    return _links.actions != nullptr ? _links.actions->action_resolver().get() : nullptr;
}

// Null without a host or when the host hands out no recording logger; the log methods then return
// before they gather any data.
TestLogger* BoardDestroyController::_recording_logger() const {
    return _links.host != nullptr ? _links.host->recording_test_logger() : nullptr;
}

// ---- decisions and records ------------------------------------------------------------------------

void BoardDestroyController::_resolve_request(const std::shared_ptr<DestroyRequest>& request) {
    // The decision comes back only through the request's fields, so callers must read them after
    // this returns and not before.
    ActionResolver* resolver = _resolver();
    if (resolver == nullptr) {
        // With no resolver, the target's imperishable charge is the only guard. If one is
        // consumed, the removal is blocked and the count of consumed charges goes from 0 to 1 on a
        // fresh request; otherwise the flags stay as they were and the caller goes on to remove
        // the target.
        const ItemRef target = request->get_target_item();
        if (target && target->consume_imperishable_charge()) {
            request->actual_removal_blocked = true;
            request->blocked_by_imperishable = true;
            ++request->consumed_imperishable_charges;
            // A consumed charge changes the item while it stays in play, so its display must
            // follow: a peg is refreshed through the peg field, a ball through the HUD.
            if (request->target_kind == DestroyRequest::TargetKind::PEG) {
                if (_links.pegs != nullptr && request->peg_item) {
                    _links.pegs->refresh_peg_by_item(request->peg_item);
                }
            } else if (_links.feedback != nullptr) {
                _links.feedback->request_hud_update(true);
            }
        }
        return;
    }
    // The payload carries the shared request itself, so what a handler writes to its flags is what
    // _destroy_ball or _destroy_peg reads afterwards.
    ActionPayload payload;
    payload.set("request", ActionValue(request));
    payload.set("source_peg", ActionValue(request->source_peg.get()));
    payload.set("source_ball", ActionValue(request->source_ball.get()));
    // The resolver's returned frame is not used for a ball. A redirect from a ball to a peg is
    // picked up from the request's own fields in _destroy_ball.
    if (request->target_kind == DestroyRequest::TargetKind::BALL) {
        payload.set("ball", ActionValue(request->ball.get()));
        resolver->resolve_decision_now(GameplayAction::make("ball_destroy_request", std::move(payload),
                                                            ActionSource::from_system("ball_destroy")));
        return;
    }
    payload.set("peg", ActionValue(request->peg.get()));
    payload.set("excluded_peg_item", ActionValue(request->peg_item));
    const ActionFrameRef frame = resolver->resolve_decision_now(GameplayAction::make(
        "peg_destroy_request", std::move(payload), ActionSource::from_system("peg_destroy")));
    // Without a replacement the request already holds the whole outcome, including any block or
    // cancel a handler set on it.
    if (!frame || !frame->result || !frame->result->replaced) {
        return;
    }
    // The first replacement that carries a DestroyRequest becomes the substitute and ends the
    // search; null replacements and those without a request are passed over.
    for (const GameplayActionRef& replacement : frame->replacements()) {
        auto other = replacement ? replacement->get_payload("request").object<DestroyRequest>() : nullptr;
        if (other) {
            request->redirected = true;
            // A redirect also counts as a blocked removal, so the first target keeps its place.
            // Code that needs to tell the two apart must test for the redirect first.
            request->actual_removal_blocked = true;
            request->redirected_request = other;
            // The substitute's own request is decided before the board carries it out, while the
            // substitute still stands: its guards (its imperishable charges) and its redirect
            // pulse act then. Left queued, they would find an empty slot and the substitute would
            // be gone with the first destroy it takes.
            resolver->resolve_queued_now(replacement);
            return;
        }
    }
}

void BoardDestroyController::_feedback(const DestroyRequest& request, const std::string& text) {
    BoardFeedback* feedback = _links.feedback;
    // The block message takes precedence over the caller's text. It is shown even when that text
    // is empty, so a destroy asked to be silent still tells the player that the target held.
    if (feedback == nullptr) {
        return;
    }
    if (request.actual_removal_blocked) {
        feedback->show_feedback_text(FeedbackText::text(FeedbackText::IMPERISHABLE_BLOCKED),
                                     request.get_target_position());
    } else if (!text.empty()) {
        feedback->show_negative_text(text, request.get_target_position());
    }
}

std::shared_ptr<DestroyEvent> BoardDestroyController::_ball_event(const DestroyRequest& request) const {
    // Ball and peg requests keep their source in the same field, so this cast is valid only for a
    // ball request; _peg_event casts the same field to the peg's enum.
    const auto source = static_cast<DestroyEvent::Source>(request.source);
    BallActor* ball = request.ball.get();
    std::shared_ptr<DestroyEvent> event;
    switch (request.ball_kind) {
        case DestroyEvent::Kind::PERMANENT:
            event =
                ball ? DestroyEvent::make_perm(ball, source, request.source_item, request.source_ball.get(),
                                               request.source_peg.get())
                     : DestroyEvent::make_perm_by_item(request.ball_item, source, request.source_item,
                                                       request.source_ball.get(), request.source_peg.get());
            break;
        case DestroyEvent::Kind::PAID_REMOVE:
            event = DestroyEvent::make_paid_remove(request.ball_item);
            break;
        default:
            event = DestroyEvent::make_temp(ball, source, request.source_item, request.source_ball.get(),
                                            request.source_peg.get());
            break;
    }
    // Set again after the factories so that the event matches the request whichever one made it;
    // the paid removal, for example, is given just the item and gets its actor and position here.
    // The block flags are copied at this moment, so the request must be decided first.
    event->ball_item = request.ball_item;
    event->ball = request.ball;
    event->position = request.get_target_position();
    event->actual_removal_blocked = request.actual_removal_blocked;
    event->blocked_by_imperishable = request.blocked_by_imperishable;
    return event;
}

std::shared_ptr<PegDestroyEvent> BoardDestroyController::_peg_event(const DestroyRequest& request) const {
    auto event = std::make_shared<PegDestroyEvent>();
    const auto source = static_cast<PegDestroyEvent::Source>(request.source);
    PegActor* peg = request.peg.get();
    if (request.peg_kind == PegDestroyEvent::Kind::PERMANENT) {
        // A peg that belongs to the run but has no actor on the board can still be destroyed for
        // good, and its event is then built from the item.
        if (peg != nullptr) {
            event->init_perm(peg, source, request.source_item, request.source_ball.get(),
                             request.source_peg.get());
        } else {
            event->init_perm_by_item(request.peg_item, source, request.source_item, request.source_ball.get(),
                                     request.source_peg.get());
        }
    } else {
        event->init_temp(peg, source, request.source_item, request.source_ball.get(),
                         request.source_peg.get());
        // The request's item takes precedence over what init_temp set, but a null one must not
        // wipe it out.
        if (request.peg_item) {
            event->peg_item = request.peg_item;
        }
    }
    // Copied from the decided request, so listeners can tell a blocked attempt from a real
    // removal.
    event->position = request.get_target_position();
    event->actual_removal_blocked = request.actual_removal_blocked;
    event->blocked_by_imperishable = request.blocked_by_imperishable;
    return event;
}

void BoardDestroyController::emit_destroy_event(const std::shared_ptr<DestroyEvent>& event) {
    ActionResolver* resolver = _resolver();
    // A null event or a missing resolver drops the event silently, and no payout action is queued
    // for it.
    if (!event || resolver == nullptr) {
        return;
    }
    auto payout = DestroyPayoutEvent::from_ball_destroy(event);
    ActionPayload payload;
    // The same payout object goes under both keys, so handlers that look up either name share one
    // instance. The plain ball event travels beside it for those that need the details.
    payload.set("destroy_event", ActionValue(payout));
    payload.set("destroy_payout_event", ActionValue(payout));
    payload.set("ball_destroy_event", ActionValue(event));
    payload.set("ball", ActionValue(event->ball.get()));
    payload.set("source_ball", ActionValue(event->source_ball.get()));
    payload.set("source_peg", ActionValue(event->source_peg.get()));
    auto action =
        GameplayAction::make("destroy_payout", std::move(payload), ActionSource::from_system("ball_destroy"));
    if (_links.actions != nullptr) {
        _links.actions->enqueue_action(action);
    } else {
        resolver->enqueue_root(action);
    }
}

void BoardDestroyController::emit_peg_destroy_event(const std::shared_ptr<PegDestroyEvent>& event) {
    // The peg counterpart of emit_destroy_event; it is also called for blocked and redirected
    // destroys, whose event has actual_removal_blocked set.
    ActionResolver* resolver = _resolver();
    if (!event || resolver == nullptr) {
        return;
    }
    auto payout = DestroyPayoutEvent::from_peg_destroy(event);
    ActionPayload payload;
    payload.set("destroy_event", ActionValue(payout));
    payload.set("destroy_payout_event", ActionValue(payout));
    payload.set("peg_destroy_event", ActionValue(event));
    payload.set("peg", ActionValue(event->peg.get()));
    payload.set("source_ball", ActionValue(event->source_ball.get()));
    // The destroyed peg's own item, under the same key that the decision action uses in
    // _resolve_request.
    payload.set("excluded_peg_item", ActionValue(event->peg_item));
    auto action =
        GameplayAction::make("destroy_payout", std::move(payload), ActionSource::from_system("peg_destroy"));
    if (_links.actions != nullptr) {
        _links.actions->enqueue_action(action);
    } else {
        resolver->enqueue_root(action);
    }
}

void BoardDestroyController::_log_ball_destroy(BallActor* ball, DestroyKind kind,
                                               DestroyEvent::Source source_kind, const ItemRef& source_item,
                                               bool blocked, bool with_blocked, int64_t spent) {
    // Must run while the actor is still valid, as the item, the id and the bump count are read
    // from it. The charges are read after the decision, so they are what is left.
    TestLogger* logger = _recording_logger();
    if (logger == nullptr) {
        return;
    }
    const auto item = ball ? ball->item() : nullptr;
    // The cast gives null for a null ball as well as for an actor that is not an engine object;
    // both are logged with id 0.
    const auto* object = dynamic_cast<const eng::Object*>(ball);
    eng::Dictionary data;
    data.set("ball", TestLogger::ball_tag(ball != nullptr, item ? item->display_name : "",
                                          object ? object->id().to_int() : 0));
    data.set("kind", std::string(destroy_kind_text(kind)));
    data.set("source", DestroyEvent::source_name(source_kind));
    data.set("source_item", TestLogger::item_tag(source_item ? &source_item->display_name : nullptr));
    data.set("bumps_fire", ball ? ball->bumps_this_fire() : 0);
    // A permanent destroy that goes through leaves this key out, so in a log a missing "blocked"
    // means the ball was removed.
    if (with_blocked) {
        data.set("blocked", blocked);
    }
    // The charges the guards spent and those the ball kept, so a log shows each block's cost.
    data.set("spent", spent);
    data.set("charges", item ? item->imperishable_charges : 0);
    logger->event("ball_destroy", data);
}

void BoardDestroyController::_log_peg_destroy(const DestroyRequest& request, DestroyKind kind) {
    TestLogger* logger = _recording_logger();
    if (logger == nullptr) {
        return;
    }
    PegActor* peg = request.peg.get();
    const std::shared_ptr<PegItem>& item = request.peg_item;
    eng::Dictionary data;
    // The tag depends on the item and not on the actor, because a permanent destroy may have no
    // actor; the slot is then logged as -1.
    data.set("peg", TestLogger::peg_tag(item != nullptr, item ? item->display_name : "",
                                        peg != nullptr ? peg->slot_index() : -1));
    data.set("kind", std::string(destroy_kind_text(kind)));
    data.set("source", PegDestroyEvent::source_name(static_cast<PegDestroyEvent::Source>(request.source)));
    data.set("source_item",
             TestLogger::item_tag(request.source_item ? &request.source_item->display_name : nullptr));
    // A redirect also blocks the removal, so it is asked first.
    data.set("outcome", request.destroy_path_cancelled   ? "cancelled"
                        : request.redirected_request     ? "redirected"
                        : request.actual_removal_blocked ? "blocked"
                                                         : "removed");
    data.set("spent", request.consumed_imperishable_charges);
    data.set("charges", item ? item->imperishable_charges : 0);
    logger->event("peg_destroy", data);
}

// ---- balls --------------------------------------------------------------------------------------

bool BoardDestroyController::destroy_ball_temp(BallActor* ball, const std::string& feedback_text,
                                               DestroyEvent::Source source_kind, const ItemRef& source_item,
                                               BallActor* source_ball, PegActor* source_peg) {
    return _destroy_ball(ball, DestroyEvent::Kind::TEMP, feedback_text, source_kind, source_item, source_ball,
                         source_peg);
}

bool BoardDestroyController::destroy_ball_perm(BallActor* ball, DestroyEvent::Source source_kind,
                                               const ItemRef& source_item, BallActor* source_ball,
                                               PegActor* source_peg) {
    // Unlike the temporary destroy, the text is fixed here and not chosen by the caller.
    return _destroy_ball(ball, DestroyEvent::Kind::PERMANENT, FeedbackText::text(FeedbackText::LOST),
                         source_kind, source_item, source_ball, source_peg);
}

bool BoardDestroyController::_destroy_ball(BallActor* ball, DestroyEvent::Kind kind, const std::string& text,
                                           DestroyEvent::Source source_kind, const ItemRef& source_item,
                                           BallActor* source_ball, PegActor* source_peg) {
    // False means that the destroy never started: no ball, no item, or immunity. Once a request
    // has been made the result is true, even if it was cancelled, redirected or blocked, so true
    // does not mean that the ball is gone.
    if (ball == nullptr || !ball->item()) {
        return false;
    }
    // This shared pointer keeps the item alive past return_item, since the deck removal at the end
    // still needs it.
    const std::shared_ptr<BallItem> item = ball->item();
    // Asked before a request exists, so an immune ball spends no charge and triggers no rule,
    // event or log entry.
    if (source_kind == DestroyEvent::Source::PEG && item->immune_to_peg_destroy) {
        return false;
    }
    auto request = DestroyRequest::make_ball(ball, kind, source_kind, source_item, source_ball, source_peg);
    _resolve_request(request);
    // The peg takes the hit in the ball's place. The ball stays in play, and the event and log
    // entry made from here on are the peg's.
    if (request->redirected && request->redirected_request &&
        request->redirected_request->target_kind == DestroyRequest::TargetKind::PEG) {
        return _carry_out_redirect(request->redirected_request, text);
    }
    // A cancelled destroy stops before the event, so it pays nothing out and is not logged.
    if (request->destroy_path_cancelled) {
        _feedback(*request, text);
        return true;
    }
    const bool permanent = kind == DestroyEvent::Kind::PERMANENT;
    const DestroyKind log_kind = permanent ? DestroyKind::PERM : DestroyKind::TEMP;
    // The ball survives and is not returned, but the event still goes out with its blocked flag
    // set, so rules can react to the attempt.
    if (request->actual_removal_blocked) {
        _feedback(*request, text);
        emit_destroy_event(_ball_event(*request));
        _log_ball_destroy(ball, log_kind, source_kind, source_item, true, true,
                          request->consumed_imperishable_charges);
        if (_links.rounds != nullptr) {
            _links.rounds->flush_ball_bump_stats(ball);
        }
        return true;
    }
    // Built while the ball is still in play, because the event takes its position and actor from
    // the request; both branches below and the deck removal use this one event.
    const auto event = _ball_event(*request);
    // A temporary destroy emits its event here. A permanent one hands it to _remove_ball_from_deck
    // instead; emitting it here as well would pay out twice on the path without a GameState.
    if (!permanent) {
        _feedback(*request, text);
        emit_destroy_event(event);
        _log_ball_destroy(ball, log_kind, source_kind, source_item, false, true,
                          request->consumed_imperishable_charges);
    } else {
        if (_links.feedback != nullptr) {
            _links.feedback->show_negative_text(text, request->get_target_position());
        }
        _log_ball_destroy(ball, log_kind, source_kind, source_item, false, false,
                          request->consumed_imperishable_charges);
    }
    if (_links.rounds != nullptr) {
        _links.rounds->flush_ball_bump_stats(ball);
    }
    // Everything that reads the actor, such as the log and the bump stats, has to come before
    // this. Afterwards just the item and the event are used.
    if (_links.balls != nullptr) {
        _links.balls->return_item(ball);
    }
    if (permanent) {
        _remove_ball_from_deck(item, event);
    }
    return true;
}

void BoardDestroyController::_remove_ball_from_deck(const std::shared_ptr<BallItem>& ball_item,
                                                    const std::shared_ptr<DestroyEvent>& event) {
    // The round's discard record is separate from the deck, so it is cleared whichever branch
    // below does the deck removal.
    if (_links.rounds != nullptr) {
        _links.rounds->erase_discarded_ball(ball_item->id());
    }
    if (GameState* state = _links.host != nullptr ? _links.host->get_game_state() : nullptr) {
        state->remove_ball_from_deck(ball_item->id(), false, true, ball_item, event);
    } else {
        // Without a GameState the run state is edited directly. Each entry with this id goes,
        // duplicates included, from both the equipped ids and the item pool; null pool entries are
        // skipped by the test and stay.
        if (_run_state != nullptr) {
            std::erase(_run_state->equipped_ball_ids, ball_item->id());
            std::erase_if(_run_state->item_pool.edit(),
                          [&](const ItemRef& owned) { return owned && owned->id() == ball_item->id(); });
        }
        // On this path nobody else receives the event, so it is emitted here, even when there is
        // no run state to edit.
        emit_destroy_event(event);
    }
    // Told after the removal, so that rules which look at the deck again no longer find the ball.
    if (_links.actions != nullptr) {
        _links.actions->notify_rule_participants_changed();
    }
}

// Adds the ball to the run's deck through the GameState if there is one, else through the
// database. Does nothing for a null item or without a host, even when a database is set.
void BoardDestroyController::add_perm_ball_to_deck(std::shared_ptr<BallItem> ball_item,
                                                   eng::Vector2 feedback_position) {
    if (!ball_item || _links.host == nullptr) {
        return;
    }
    if (GameState* state = _links.host->get_game_state()) {
        state->add_perm_ball_to_deck(ball_item);
    } else if (_database != nullptr) {
        // The database gets a clone, so later changes to the caller's item do not reach the added
        // one; the GameState branch passes the caller's item itself.
        _database->add_item(ball_item->clone_item(), true);
    }
    if (_links.actions != nullptr) {
        _links.actions->notify_rule_participants_changed();
    }
    if (_links.feedback != nullptr) {
        // A position that is not finite means there is no place to show the text. The ball is
        // added all the same and the HUD is still updated.
        if (std::isfinite(feedback_position.x) && std::isfinite(feedback_position.y)) {
            _links.feedback->show_feedback_text(
                FeedbackText::text(FeedbackText::BALL_JOINED,
                                   {eng::Variant(eng::Translation::instance().tr(ball_item->display_name))}),
                feedback_position);
        }
        _links.feedback->request_hud_update(false);
    }
}

// ---- pegs ---------------------------------------------------------------------------------------

int64_t BoardDestroyController::_peg_slot_for(const DestroyRequest& request) const {
    // The actor knows its slot directly; without one, the item's id is looked up in the peg field.
    // -1 means that no slot could be found, and callers must also check the upper bound.
    if (PegActor* peg = request.peg.get()) {
        return peg->slot_index();
    }
    if (_links.pegs != nullptr && request.peg_item) {
        return _links.pegs->get_peg_index_by_item_id(request.peg_item->id());
    }
    return -1;
}

void BoardDestroyController::destroy_peg_temp_node(PegActor* peg, PegDestroyEvent::Source source_kind,
                                                   const ItemRef& source_item, BallActor* source_ball,
                                                   PegActor* source_peg, bool show_feedback) {
    if (peg == nullptr) {
        return;
    }
    // The peg may have no item; _destroy_peg then rejects it before any request is made.
    _destroy_peg(peg, peg->peg_item(), PegPath::TEMP, source_kind, source_item, source_ball, source_peg,
                 show_feedback);
}

bool BoardDestroyController::destroy_peg_for_round_node(PegActor* peg, PegDestroyEvent::Source source_kind,
                                                        const ItemRef& source_item, BallActor* source_ball,
                                                        PegActor* source_peg, bool show_feedback) {
    if (peg == nullptr || _links.host == nullptr || _links.pegs == nullptr) {
        return false;
    }
    // Valid slots run from 0 to the count minus 1: with 10 pegs, slot 9 passes while 10 and -1 are
    // refused. Checking here, before the request, keeps a peg outside the field from spending a
    // charge or triggering a rule.
    if (peg->slot_index() < 0 || peg->slot_index() >= _links.pegs->current_peg_count()) {
        return false;
    }
    return _destroy_peg(peg, peg->peg_item(), PegPath::ROUND, source_kind, source_item, source_ball,
                        source_peg, show_feedback);
}

void BoardDestroyController::destroy_peg_perm_node(PegActor* peg, PegDestroyEvent::Source source_kind,
                                                   const ItemRef& source_item, BallActor* source_ball,
                                                   PegActor* source_peg) {
    if (peg == nullptr) {
        return;
    }
    // Just the item is passed on; destroy_peg_perm finds the actor again by the item's id.
    destroy_peg_perm(peg->peg_item(), source_kind, source_item, source_ball, source_peg);
}

void BoardDestroyController::destroy_peg_perm(const std::shared_ptr<PegItem>& peg_item,
                                              PegDestroyEvent::Source source_kind, const ItemRef& source_item,
                                              BallActor* source_ball, PegActor* source_peg) {
    if (!peg_item || _links.host == nullptr) {
        return;
    }
    // Stays null when the item has no slot on the board. The destroy goes ahead anyway, since the
    // peg must still leave the run; the effect and the slot clearing are then skipped.
    PegActor* slot = nullptr;
    if (_links.pegs != nullptr) {
        const int64_t index = _links.pegs->get_peg_index_by_item_id(peg_item->id());
        slot = index >= 0 ? _links.pegs->get_peg_node_at(index) : nullptr;
    }
    _destroy_peg(slot, peg_item, PegPath::PERMANENT, source_kind, source_item, source_ball, source_peg, true);
}

bool BoardDestroyController::_destroy_peg(PegActor* peg, const std::shared_ptr<PegItem>& peg_item,
                                          PegPath path, PegDestroyEvent::Source source_kind,
                                          const ItemRef& source_item, BallActor* source_ball,
                                          PegActor* source_peg, bool show_feedback) {
    // Common end of the three peg paths. A cancelled request gives false, while a blocked or
    // redirected one gives true, so true means that the destroy was dealt with and not that this
    // peg is gone.
    if (!peg_item || _links.host == nullptr) {
        return false;
    }
    // A round destroy is temporary as far as requests and events go; it differs from TEMP in its
    // log kind, its slot mark and its result when there is no slot.
    const auto kind =
        path == PegPath::PERMANENT ? PegDestroyEvent::Kind::PERMANENT : PegDestroyEvent::Kind::TEMP;
    auto request =
        DestroyRequest::make_peg(peg, peg_item, kind, source_kind, source_item, source_ball, source_peg);
    _resolve_request(request);
    // A permanent loss always has a text, whatever show_feedback says. An empty text is passed on
    // to a redirect too, which then stays silent about the substitute's removal.
    const std::string text =
        (path == PegPath::PERMANENT || show_feedback) ? FeedbackText::text(FeedbackText::PEG_GONE) : "";
    // Logged after the decision and before the first early return, so cancelled, redirected and
    // blocked requests are recorded as well as removals.
    _log_peg_destroy(*request, path == PegPath::PERMANENT ? DestroyKind::PERM
                               : path == PegPath::ROUND   ? DestroyKind::ROUND
                                                          : DestroyKind::TEMP);
    if (request->destroy_path_cancelled) {
        _feedback(*request, text);
        return false;
    }
    const auto event = _peg_event(*request);
    // The item hears of its destroy before the payout action is queued, and also when it survives;
    // the event's blocked flag tells it which case it is.
    peg_item->on_destroy_event(*event);
    emit_peg_destroy_event(event);
    // Must come before the blocked test: a redirect sets actual_removal_blocked as well, so in the
    // other order the method would return here and the substitute would never be destroyed.
    if (request->redirected && request->redirected_request) {
        return _carry_out_redirect(request->redirected_request, text);
    }
    if (request->actual_removal_blocked) {
        _feedback(*request, text);
        return true;
    }
    PegFieldController* pegs = _links.pegs;
    // The effect is aimed by whatever caused the destroy. A null source ball or peg stays null
    // through the cast, so both may be missing.
    const eng::Vector2 vfx_target = PegFieldController::get_destroy_vfx_target_position(
        dynamic_cast<const eng::Node*>(source_ball), dynamic_cast<const eng::Node*>(source_peg));
    // Without a peg field the count is 0, which makes each slot test below fail.
    const int64_t count = pegs ? pegs->current_peg_count() : 0;
    if (path == PegPath::PERMANENT) {
        // Found before the loadout drops the item, and kept for clearing the slot afterwards.
        // has_slot is false for a peg that is owned but not on the board, which then leaves the
        // run without text or effect.
        const int64_t slot = pegs ? pegs->get_peg_index_by_item_id(peg_item->id()) : -1;
        const bool has_slot = slot >= 0 && slot < count;
        if (has_slot && _links.feedback != nullptr) {
            _links.feedback->show_negative_text(FeedbackText::text(FeedbackText::PEG_GONE),
                                                request->get_target_position());
        }
        if (_loadout != nullptr) {
            _loadout->remove_peg_from_run(peg_item->id(), true);
        }
        if (_links.actions != nullptr) {
            _links.actions->notify_rule_participants_changed();
        }
        // The board is changed last: the effect starts first and then the slot is emptied.
        if (has_slot && pegs != nullptr) {
            pegs->play_destroy_vfx_for_item(peg_item, request->position, vfx_target);
            pegs->clear_destroyed_peg_slot(slot);
        }
        return true;
    }
    const int64_t slot = _peg_slot_for(*request);
    // Without a slot there is nothing to clear: a round destroy still reports true, a temporary
    // one false. Permanent destroys have already returned above.
    if (pegs == nullptr || slot < 0 || slot >= count) {
        return path == PegPath::ROUND;
    }
    if (path == PegPath::ROUND) {
        // The mark sets a round destroy apart from a temporary one on the board; both then clear
        // the slot in the same way.
        pegs->mark_round_destroyed_peg_slot(slot);
    }
    if (show_feedback && _links.feedback != nullptr) {
        _links.feedback->show_negative_text(FeedbackText::text(FeedbackText::PEG_GONE),
                                            request->get_target_position());
    }
    pegs->play_destroy_vfx_for_item(peg_item, request->position, vfx_target);
    pegs->clear_destroyed_peg_slot(slot);
    return true;
}

bool BoardDestroyController::_carry_out_redirect(const std::shared_ptr<DestroyRequest>& request,
                                                 const std::string& text) {
    // Carries out a decision and does not ask for one. For a peg's redirect, _resolve_request has
    // already resolved the substitute's request, and resolving it again could spend its charges
    // twice.
    _log_peg_destroy(*request, request->peg_kind == PegDestroyEvent::Kind::PERMANENT ? DestroyKind::PERM
                                                                                     : DestroyKind::TEMP);
    // Here a cancelled request returns true, unlike in _destroy_peg: for the caller, the first
    // destroy has been dealt with by redirecting it.
    if (request->destroy_path_cancelled) {
        _feedback(*request, text);
        return true;
    }
    const auto event = _peg_event(*request);
    // Same order as in _destroy_peg: the item is told first, then the payout is queued, and a
    // blocked substitute gets both before the method stops.
    if (request->peg_item) {
        request->peg_item->on_destroy_event(*event);
    }
    emit_peg_destroy_event(event);
    if (request->actual_removal_blocked) {
        _feedback(*request, text);
        return true;
    }
    PegFieldController* pegs = _links.pegs;
    const int64_t slot = _peg_slot_for(*request);
    if (pegs != nullptr && slot >= 0 && slot < pegs->current_peg_count()) {
        // The text comes from the destroy that was redirected but appears at the substitute: a
        // permanent ball destroy turned onto a peg shows the ball's "lost" text over that peg.
        if (!text.empty() && _links.feedback != nullptr) {
            _links.feedback->show_negative_text(text, request->get_target_position());
        }
        if (request->peg_kind == PegDestroyEvent::Kind::PERMANENT && _loadout != nullptr &&
            request->peg_item) {
            _loadout->remove_peg_from_run(request->peg_item->id(), true);
        }
        pegs->clear_destroyed_peg_slot(slot);
    }
    return true;
}

}  // namespace game
