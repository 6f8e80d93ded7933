/*
 * Builds a JSON picture of the current run and saves it in the user data folder. `write` is the
 * way in: it has `build` fill a dictionary, turns that into text and stores it under a name made
 * from the UTC time. `build` reads the run, the item database and the live peg nodes, and sends
 * every item through `describe_item`, so an item reads the same way in whichever list it appears.
 * Nested values pass through `finite_copy` and single reals through `finite_number` on their way
 * in.
 */
#include "game/board/debug/run_state_dump.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/core/array.h"
#include "engine/core/clock.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/text_filler.h"
#include "engine/core/variant.h"
#include "engine/scene/node.h"
#include "game/board/actors/peg.h"
#include "game/core/score_value.h"
#include "game/items/ball_item.h"
#include "game/items/peg_item.h"
#include "game/items/relic_item.h"
#include "game/items/run_state.h"
#include "game/run/game_state.h"
#include "game/run/items_database.h"

namespace game {

namespace {

// Rule states may hold values JSON has no number for (the unset point); the dump must stay
// loadable, so every non-finite real becomes null and points become [x, y].
eng::Variant finite_copy(const eng::Variant& value) {
    switch (value.type()) {
        case eng::Variant::Type::FLOAT: {
            const double number = value.as_float();
            return std::isfinite(number) ? eng::Variant(number) : eng::Variant();
        }
        case eng::Variant::Type::VECTOR2: {
            const eng::Vector2 point = value.as_vector2();
            // One bad coordinate drops the whole point: (3, infinity) becomes null, not [3, null],
            // so a reader finds either a full pair or nothing.
            if (!std::isfinite(point.x) || !std::isfinite(point.y)) {
                return eng::Variant();
            }
            eng::Array pair;
            pair.push_back(point.x);
            pair.push_back(point.y);
            return pair;
        }
        case eng::Variant::Type::ARRAY: {
            eng::Array out;
            // The copy recurses, so a bad real at any depth is replaced on its own. Entries are
            // never dropped: [1.5, NaN, 2.0] becomes [1.5, null, 2.0] and the indexes still match.
            for (const eng::Variant& entry : value.as_array()) {
                out.push_back(finite_copy(entry));
            }
            return out;
        }
        case eng::Variant::Type::DICTIONARY: {
            eng::Dictionary out;
            for (const auto& entry : value.as_dictionary()) {
                // Keys are copied as they are; only the values are filtered.
                out.set(entry.key(), finite_copy(entry.value()));
            }
            return out;
        }
        default:
            return value;
    }
}

// For fields that must stay numeric: it returns a double, where `finite_copy` would turn a bad
// value into null.
double finite_number(double value) {
    return ScoreValue::finite(value);
}

}  // namespace

std::string RunStateDump::flow_state_name(int flow_state) {
    return GameState::flow_state_name(static_cast<GameState::FlowState>(flow_state));
}

// The stamp is the only part that varies, so two dumps with the same stamp share one file name.
std::string RunStateDump::file_name(const std::string& utc_stamp) {
    return "run_state_dump_" + utc_stamp + ".json";
}

// A null item gives an empty dictionary instead of an error. `build` relies on this to keep a
// place in the list for an item it could not find.
eng::Dictionary RunStateDump::describe_item(const ItemRef& item, const StatModifierRegistry* registry) {
    eng::Dictionary out;
    if (item == nullptr) {
        return out;
    }
    out.set("id", item->id());
    // Enums are written as their integer values, here and in the tags below, so reordering either
    // enum changes what older dumps appear to say.
    out.set("item_type", static_cast<int64_t>(item->item_type));
    out.set("name", item->display_name);
    out.set("catalog_id", item->catalog_id);
    out.set("multiplier_value", finite_number(item->get_multiplier_value(registry)));
    out.set("level", item->level);
    eng::Array tags;
    for (const Item::Tag tag : item->tags) {
        tags.push_back(static_cast<int64_t>(tag));
    }
    out.set("tags", tags);
    eng::Array states;
    for (const eng::Dictionary& state : item->rule_state) {
        states.push_back(finite_copy(state));
    }
    out.set("rule_state", states);
    // Only balls get this key, so a reader has to treat it as optional.
    if (auto ball = std::dynamic_pointer_cast<BallItem>(item)) {
        out.set("score_value", finite_number(ball->get_stat_value("score", registry, ball->score_value)));
    }
    return out;
}

// Without a run the result is an empty dictionary. `write` does not treat that as a failure and
// still saves a file holding an empty object.
eng::Dictionary RunStateDump::build(GameState& state, const eng::Node* pegs_container) {
    eng::Dictionary out;
    RunState* run = state.run_state.get();
    if (run == nullptr) {
        return out;
    }
    const StatModifierRegistry* registry = run->stat_modifier_registry.get();
    const ItemsDatabase* database = state.database.get();
    out.set("level", run->current_level);
    out.set("round", run->level_round);
    out.set("score", finite_number(run->score));
    out.set("target_score", finite_number(state.target_score));
    out.set("wallet_cash", finite_number(run->wallet_cash));
    out.set("luck", finite_number(run->luck));
    out.set("run_seed", run->run_seed);
    out.set("content_roll_counters", finite_copy(run->content_roll_counters));
    out.set("balls_per_run", run->balls_per_run());
    out.set("relic_slots", run->relic_slots);
    out.set("seen_permanent_item_counts", finite_copy(run->seen_permanent_item_counts));
    out.set("flow_state", flow_state_name(static_cast<int>(state.flow_state())));

    eng::Array pool;
    for (const ItemRef& item : run->item_pool) {
        pool.push_back(describe_item(item, registry));
    }
    out.set("item_pool", pool);
    eng::Array balls;
    eng::Array relics;
    eng::Array layout;
    // Equipped ids are looked up in the database, and those it does not know are left out. With
    // three ids and the middle one unknown, the list has two entries, so its indexes need not
    // match the run's. Without a database both lists are empty.
    if (database != nullptr) {
        for (const std::string& id : run->equipped_ball_ids) {
            if (auto ball = database->get_ball_by_id(id)) {
                balls.push_back(describe_item(ball, registry));
            }
        }
        for (const std::string& id : run->equipped_relic_ids) {
            if (auto relic = database->get_relic_by_id(id)) {
                relics.push_back(describe_item(relic, registry));
            }
        }
    }
    for (const RunState::PegPlacement& placement : run->peg_layout) {
        // Unlike the equipped lists, a placement whose peg cannot be found keeps its entry, which
        // then holds nothing but "slot".
        ItemRef peg = database != nullptr ? ItemRef(database->get_peg_by_id(placement.item_id)) : nullptr;
        eng::Dictionary entry = describe_item(peg, registry);
        entry.set("slot", placement.position);
        layout.push_back(entry);
    }
    out.set("equipped_balls", balls);
    out.set("equipped_relics", relics);
    out.set("peg_layout", layout);

    // This list comes from the nodes on the board, while "peg_layout" comes from the run's own
    // data, so comparing the two by "slot" shows where they differ. The key is present, as an
    // empty array, even without a container.
    eng::Array board_pegs;
    if (pegs_container != nullptr) {
        for (const auto& child : pegs_container->get_children()) {
            const auto* peg = dynamic_cast<const Peg*>(child.get());
            // The container may hold children that are not pegs, and a peg may have no item; both
            // are passed over.
            if (peg == nullptr || peg->peg_item() == nullptr) {
                continue;
            }
            eng::Dictionary entry = describe_item(peg->peg_item(), registry);
            entry.set("slot", peg->slot_index());
            entry.set("hit_count", finite_number(peg->hit_count));
            entry.set("disabled", peg->disabled());
            board_pegs.push_back(entry);
        }
    }
    out.set("board_pegs", board_pegs);
    return out;
}

std::string RunStateDump::write(GameState& state, const eng::Node* pegs_container) {
    const std::string path = eng::Paths::user_path(file_name(eng::Clock::utc_stamp()));
    eng::JsonStyle style;
    style.indent_tabs = true;
    const std::string text = eng::Json::stringify(build(state, pegs_container), style);
    // `MAX_DUMP_BYTES` is passed along as the limit for the write. On failure the empty string is
    // the caller's only sign, since the details go to the log.
    if (!eng::Paths::write_user_file(path, text, MAX_DUMP_BYTES)) {
        eng::Log::warning("BoardScene", eng::fill_text("Failed to write run state dump: %s", {path}));
        return {};
    }
    std::error_code error;
    // This overload reports trouble through `error` instead of throwing. The file is already saved
    // by then, so the path as first built is returned if it cannot be made absolute.
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    const std::string shown = error ? path : absolute.string();
    std::printf("[RUN_STATE_DUMP] %s\n", shown.c_str());
    // Stdout may be buffered, notably when it is redirected; the flush makes the line visible at
    // once, even if the game stops soon after.
    std::fflush(stdout);
    return shown;
}

}  // namespace game
