#include "game/rules/score/adjacent_peg_hit_score.h"

#include <algorithm>
#include <array>
#include <type_traits>
#include <utility>
#include <vector>

#include "game/actions/board/board_members.h"
#include "game/actions/commands/emit_vfx_command.h"
#include "game/actions/rule_context.h"
#include "game/items/actor_link.h"
#include "game/items/peg_actor.h"
#include "game/items/peg_item.h"
#include "game/items/rules/peg_grid_adjacency_script.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void AdjacentPegHitScore::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("hit_score_layers", &hit_score_layers);
}

void AdjacentPegHitScore::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind<&AdjacentPegHitScore::on_peg_hit, &AdjacentPegHitScore::turns_away, false,
                      &AdjacentPegHitScore::answering_pegs, &AdjacentPegHitScore::hit_standing>(
        registry, owner, this, rule_index, BINDING_ID, ActionType::PEG_HIT, ActionPhase::MODIFY,
        ActionRole::BOARD_PEG);
}

namespace {

/// What every coil's neighbours are read from, as the last hit saw it: the container (at its
/// stamp, which is never handed out twice), the rows of its first peg (every peg of a container
/// reads its rows: they share a parent) and the count of slot index writes. `value` moves on
/// whenever any of them is seen to differ, so an equal value is an equal board. Plain values
/// only: every hit reads it, and a thread's plain value is read without a call.
struct BoardStanding {
    static constexpr size_t MAX_ROWS = 16;
    uint64_t container_stamp = 0;
    uint64_t slot_index_writes = 0;
    const std::vector<int64_t>* rows = nullptr;
    size_t row_count = 0;
    std::array<int64_t, MAX_ROWS> rows_seen{};
    uint64_t value = 0;
    uint64_t values = 0;

    bool rows_hold() const {
        if (rows == nullptr) {
            return true;
        }
        if (rows->size() != row_count) {
            return false;
        }
        // Compared as one block: every coil asks on every hit.
        return std::equal(rows->data(), rows->data() + row_count, rows_seen.begin());
    }
};
static_assert(std::is_trivially_destructible_v<BoardStanding>);

thread_local BoardStanding board_standing;

[[gnu::noinline]] uint64_t read_new_standing(const RuleContext& ctx, uint64_t stamp) {
    BoardStanding& kept = board_standing;
    if (stamp != kept.container_stamp) {
        kept.value = 0;
        kept.container_stamp = 0;
        BoardMembers* runtime = RuleHelpers::members(ctx);
        // Read for the rows of its first peg alone.
        static thread_local std::vector<PegActor*> pegs;
        if (runtime == nullptr || runtime->peg_container_nodes_since(pegs, 0) != stamp) {
            return 0;
        }
        kept.container_stamp = stamp;
        // The rows belong to the container's layout while its stamp holds, so they are read in
        // place from then on.
        kept.rows = pegs.empty() || pegs.front() == nullptr ? nullptr : &pegs.front()->layout_row_counts();
    }
    kept.slot_index_writes = PegActor::slot_index_writes();
    kept.row_count = kept.rows != nullptr ? kept.rows->size() : 0;
    if (kept.row_count > BoardStanding::MAX_ROWS) {
        // Too many to keep: every hit is asked in full.
        kept.value = 0;
        kept.container_stamp = 0;
        return 0;
    }
    std::copy_n(kept.rows != nullptr ? kept.rows->data() : nullptr, kept.row_count, kept.rows_seen.begin());
    kept.value = ++kept.values;
    return kept.value;
}

[[gnu::always_inline]] inline uint64_t read_board_standing(const RuleContext& ctx) {
    const BoardStanding& kept = board_standing;
    const uint64_t stamp = ctx.peg_container_stamp();
    if (stamp == 0) {
        return 0;
    }
    if (kept.value != 0 && stamp == kept.container_stamp &&
        PegActor::slot_index_writes() == kept.slot_index_writes && kept.rows_hold()) {
        return kept.value;
    }
    return read_new_standing(ctx, stamp);
}

}  // namespace

uint64_t AdjacentPegHitScore::hit_standing(const RuleContext& ctx, eng::ObjectId& hit_peg) {
    const HitEventRef& hit = RuleHelpers::valid_hit(ctx);
    hit_peg = hit ? hit->peg.object_id() : eng::ObjectId();
    return read_board_standing(ctx);
}

uint64_t AdjacentPegHitScore::answering_pegs(const RuleContext& ctx, const ActionTarget& participant,
                                             AnsweringPegs& out) const {
    out.count = 0;
    const uint64_t standing = read_board_standing(ctx);
    PegActor* own_peg = participant.peg.get();
    if (standing == 0 || own_peg == nullptr) {
        return 0;
    }
    // Read afresh, not from the standing's list: a run earlier in the action may have changed the
    // container under the stamp the action keeps. Then nothing is told, and every hit is asked.
    static thread_local std::vector<PegActor*> pegs;
    BoardMembers* runtime = RuleHelpers::members(ctx);
    if (runtime == nullptr || runtime->peg_container_nodes_since(pegs, 0) != board_standing.container_stamp) {
        return 0;
    }
    if (std::find(pegs.begin(), pegs.end(), own_peg) == pegs.end()) {
        // A peg outside the container is next to none: the full check asks both to stand in it.
        return standing;
    }
    // The full check reads the owner's rows; they are the standing's while the owner shares the
    // container's parent, and a peg that reads other rows is asked on every hit.
    const std::vector<int64_t>& rows = own_peg->layout_row_counts();
    if (&rows != board_standing.rows) {
        return 0;
    }
    for (PegActor* peg : pegs) {
        if (peg != nullptr && PegGridAdjacencyScript::are_adjacent(&rows, own_peg, peg) &&
            !out.add(ActorLink<PegActor>(peg).object_id())) {
            return 0;
        }
    }
    return standing;
}

[[gnu::always_inline]] inline bool AdjacentPegHitScore::Neighbours::holds(eng::ObjectId own_peg,
                                                                          uint64_t stamp) const {
    if (!valid || stamp == 0 || stamp != container_stamp || own_peg != own ||
        PegActor::slot_index_writes() != slot_index_writes) {
        return false;
    }
    // The rows belong to the container while its stamp holds, so they are read in place.
    return rows == nullptr || *rows == rows_seen;
}

[[gnu::always_inline]] inline bool AdjacentPegHitScore::_neighbours_list(eng::ObjectId peg) const {
    return std::find(_neighbours.ids.begin(), _neighbours.ids.end(), peg) != _neighbours.ids.end();
}

void AdjacentPegHitScore::_read_neighbours(RuleContext& ctx, PegActor* own_peg) const {
    Neighbours& kept = _neighbours;
    kept.valid = false;
    BoardMembers* runtime = RuleHelpers::members(ctx);
    if (runtime == nullptr) {
        return;
    }
    static thread_local std::vector<PegActor*> read;
    const uint64_t stamp = runtime->peg_container_nodes_since(read, 0);
    if (stamp == 0) {
        return;
    }
    kept.own = ctx.owner->peg.object_id();
    kept.container_stamp = stamp;
    kept.slot_index_writes = PegActor::slot_index_writes();
    kept.ids.clear();
    kept.rows = nullptr;
    if (std::find(read.begin(), read.end(), own_peg) != read.end()) {
        // What the full check of a hit asks, of every peg of the container at once.
        const std::vector<int64_t>& rows = own_peg->layout_row_counts();
        kept.rows = &rows;
        kept.rows_seen = rows;
        for (PegActor* peg : read) {
            if (peg != nullptr && PegGridAdjacencyScript::are_adjacent(&rows, own_peg, peg)) {
                kept.ids.push_back(ActorLink<PegActor>(peg).object_id());
            }
        }
    }
    kept.valid = true;
}

bool AdjacentPegHitScore::turns_away(const RuleContext& ctx, const ActionTarget& participant) const {
    const HitEventRef& hit = RuleHelpers::valid_hit(ctx);
    if (!hit) {
        return true;
    }
    // Most pegs of a board are not next to the one hit: their kept neighbours tell them so.
    const bool kept = _neighbours.holds(participant.peg.object_id(), ctx.peg_container_stamp());
    if (kept && !_neighbours_list(hit->peg.object_id())) {
        return true;
    }
    _let_through.note(ctx, participant);
    _let_through_kept = kept;
    return false;
}

void AdjacentPegHitScore::on_peg_hit(RuleContext& ctx) {
    // Taken first, so that no return below leaves it for a later call.
    const bool let_through = _let_through.take(ctx);
    if (!ctx.owner) {
        return;
    }
    // What `turns_away` reads, read once: whether the kept neighbours stand tells the scoring
    // below whether to read them again.
    const HitEventRef& hit = RuleHelpers::valid_hit(ctx);
    if (!hit) {
        return;
    }
    // The walk's check has just let this very participant through, and nothing ran since: the
    // kept neighbours stand as it read them (and list the hit peg, where they held).
    if (let_through) {
        _score_neighbour_hit(ctx, hit, _let_through_kept);
        return;
    }
    const bool kept = _neighbours.holds(ctx.owner->peg.object_id(), ctx.peg_container_stamp());
    if (kept && !_neighbours_list(hit->peg.object_id())) {
        return;
    }
    _score_neighbour_hit(ctx, hit, kept);
}

[[gnu::noinline]] void AdjacentPegHitScore::_score_neighbour_hit(RuleContext& ctx, const HitEventRef& hit,
                                                                 bool kept_lists_hit) {
    PegActor* hit_peg = hit->peg.get();
    PegActor* own_peg = RuleHelpers::owner_peg_node(ctx);
    if (hit_peg == nullptr || own_peg == nullptr || own_peg == hit_peg) {
        return;
    }
    // Kept neighbours that list the hit peg were read from these very rows and slot indexes, which
    // are all the adjacency reads, and nothing between the caller's read and here writes any of
    // them; else the full check.
    if (!kept_lists_hit) {
        _read_neighbours(ctx, own_peg);
        // Both pegs share the container, so the owner's layout tells the rows of either.
        const std::vector<int64_t>& rows = own_peg->layout_row_counts();
        if (!PegGridAdjacencyScript::are_adjacent(&rows, own_peg, hit_peg)) {
            return;
        }
    }
    BoardMembers* runtime = RuleHelpers::members(ctx);
    if (runtime == nullptr) {
        return;
    }
    // A list kept between hits and read again only when the container's stamp moves; used only
    // here, before anything can call back into this rule. A slot stands at its index in the
    // container, so each peg is looked for there first.
    static thread_local std::vector<PegActor*> container;
    static thread_local uint64_t container_stamp = 0;
    container_stamp = runtime->peg_container_nodes_since(container, container_stamp);
    // Kept neighbours that list the hit peg were read from the container at their stamp, with the
    // owner's peg in it and the hit peg among its children (the ids name one object for good). A
    // stamp is never handed out twice, so while the container still stands at it, both stand in
    // it as they did then, and neither is looked for again.
    const bool both_read_in_it =
        kept_lists_hit && container_stamp != 0 && container_stamp == _neighbours.container_stamp;
    const auto holds = [&](PegActor* peg) {
        const int64_t slot = peg->slot_index();
        if (slot >= 0 && static_cast<size_t>(slot) < container.size() &&
            container[static_cast<size_t>(slot)] == peg) {
            return true;
        }
        return std::find(container.begin(), container.end(), peg) != container.end();
    };
    if (!both_read_in_it && (!holds(hit_peg) || !holds(own_peg))) {
        return;
    }
    // Both read in place, not shared: nothing this rule calls asks the context for its ball again,
    // and the owner is the running binding's participant.
    std::shared_ptr<BallItem> spare;
    const std::shared_ptr<BallItem>& ball = RuleHelpers::ball_item(ctx, spare);
    if (!ball) {
        return;
    }
    const ItemRef& own_item = ctx.owner->item;
    const double factor = _hit_score_factor_of(ctx, hit_score_layers, own_item.get());
    const double added = _add_hit_score_from_ball_base(ctx, ball, factor, own_item, own_item);
    if (added > 0.0) {
        const eng::Vector2 origin = hit_peg->get_global_position();
        // The ends as typed fields: they become parameters only where an effect is played.
        EmitVfxCommandRef command = EmitVfxCommand::make_in_place("peg.coil_counter_lightning", origin);
        command->draw_between(origin, own_peg->get_global_position());
        ctx.commit_command(std::move(command));
    }
}

eng::Array AdjacentPegHitScore::_text_args(RuleTextContext* context, bool /*rich*/) const {
    return eng::Array{eng::Variant(_format_hit_score_layers(context, static_cast<double>(hit_score_layers)))};
}

}  // namespace game
