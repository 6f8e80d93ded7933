#pragma once

#include <array>
#include <memory>
#include <vector>

#include "game/items/item.h"

namespace game {

class GameplayBoard;
class PegItem;
class RuleContext;

/// What every mineral and gem rule shares: the tag tests (own tags, or tags relics grant), the
/// scan of the board's gems and the level-sync hook call made after every change of a level.
/// Stateless. `board` is the runtime the rule acts on; a board without the action services
/// answers by own tags only.
class MineralLevelHelpers {
public:
    static constexpr Item::Tag MINERAL_TAG = Item::Tag::MINE;
    static constexpr Item::Tag GEM_TAG = Item::Tag::GEM;
    /// The family's pegs in the catalogue, in the order their tags and art are listed.
    static constexpr std::array<const char*, 9> MINERAL_CATALOG_IDS = {
        "peg.mine",     "peg.gold_ore", "peg.gold",    "peg.ruby",    "peg.emerald",
        "peg.obsidian", "peg.sapphire", "peg.crystal", "peg.amethyst"};

    /// The item's own tags hold MINE; a relic-granted MINE does not count.
    static bool is_mineral(const Item* item);
    /// Own tags, else what the board's relics grant; own tags only without a board.
    static bool has_effective_tag(const Item* item, Item::Tag tag, GameplayBoard* board = nullptr);
    /// The same on the context's board, known as the runtime the resolver gave (no cast).
    static bool has_effective_tag(const Item* item, Item::Tag tag, const RuleContext& ctx);
    /// In slot order, the items of the board's pegs with the effective GEM tag. Hidden empty
    /// slots are skipped like in every other board scan: counted, they would drag an average
    /// level down with levels nobody can see.
    static std::vector<std::shared_ptr<PegItem>> get_board_gems(GameplayBoard* board);
};

}  // namespace game
