#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/dictionary.h"
#include "engine/core/object_id.h"
#include "game/items/item.h"

namespace eng {
class Node;
}

namespace game {

class BoardWorldMutations;
class GameplayBoard;
class GameplayCommand;
class ItemsDatabase;
class PegActor;
class RunState;

/// Answers what item rules and command handlers ask about the board and the run: owned money
/// items, gem pegs, effective tags (own or granted by a relic), unique-peg availability, extra gem
/// levels and copy / split layers. Changes nothing.
///
/// One per play screen (the board's `queries`), owned by GameplayController; references only.
class BoardRuleQueries {
public:
    static constexpr const char* COPY_LAYERS_VALUE_KEY = "copy_layers";
    static constexpr const char* SPLIT_LAYERS_VALUE_KEY = "split_layers";

    /// What the queries read beyond the run; either may be null. `rule_board` is the board the
    /// relics' tag grants and level sources are asked about; `commands` holds the transforms
    /// still queued.
    struct Links {
        GameplayBoard* rule_board = nullptr;
        BoardWorldMutations* commands = nullptr;
    };

    void setup(RunState* run_state, ItemsDatabase* database, eng::Node* pegs_container);
    void link(const Links& links) { _links = links; }

    int64_t get_owned_money_item_count() const;
    /// Non-empty slots whose item effectively has GEM, in slot order.
    std::vector<PegActor*> get_board_gem_pegs() const;
    bool is_unique_peg_catalog_unavailable(const std::string& catalog_id) const;
    /// Catalogue id -> true for the unique definitions that cannot be made now.
    eng::Dictionary get_unavailable_unique_peg_catalog_ids(const std::vector<ItemRef>& definitions) const;
    bool item_has_effective_tag(const Item* item, Item::Tag tag) const;
    int64_t extra_gem_level_gain(const GameplayCommand& command) const;
    int64_t resolve_copy_layers(int64_t base_layers) const;
    int64_t resolve_split_layers(int64_t base_layers) const;

private:
    std::vector<PegActor*> _slots() const;
    int64_t _resolve_layers(int64_t base_layers, const char* key) const;

    RunState* _run_state = nullptr;
    ItemsDatabase* _database = nullptr;
    eng::ObjectId _pegs_container;
    Links _links;
};

}  // namespace game
