#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/dictionary.h"
#include "engine/core/math.h"

namespace game {

class Item;
class PegActor;
class PegItem;
class RuleContext;

/// The steps the mineral and gem rules repeat: finding the hit peg, counting a progress key up
/// to its threshold, looking their templates up in the board's catalogue, choosing and making a
/// mineral, and where their feedback shows. Stateless.
class MineralRuleSupport {
public:
    /// The target peg participant's item when it is a peg item, else its node's item.
    static std::shared_ptr<PegItem> hit_peg_item(const RuleContext& ctx);
    /// The same item, not shared: for the auras every hit asks, most of which then stop.
    static const PegItem* hit_peg_item_ptr(const RuleContext& ctx);
    /// The target peg participant's node, or null.
    static PegActor* hit_peg_node(const RuleContext& ctx);
    /// The catalogue's peg definitions of those ids, unknown ids left out; empty without a catalogue.
    static std::vector<std::shared_ptr<PegItem>> peg_templates(const RuleContext& ctx,
                                                               const std::vector<std::string>& catalog_ids);
    /// The catalogue's definition of the id, or null.
    static std::shared_ptr<Item> item_template(const RuleContext& ctx, const std::string& catalog_id);
    /// Picks a mineral among `catalog_ids` (unique ones the run cannot take again left out) and
    /// clones it; null when none is left.
    static std::shared_ptr<PegItem> make_mineral(RuleContext& ctx,
                                                 const std::vector<std::string>& catalog_ids,
                                                 const std::vector<std::string>& first_discovery_order);
    /// The peg's position, else the owner item's board position when the owner is a peg, else
    /// the origin (where no money text shows).
    static eng::Vector2 feedback_position(const RuleContext& ctx, const PegActor* peg);
    /// The owner peg item's board position, or unset when the owner is no peg.
    static eng::Vector2 owner_board_position(const RuleContext& ctx);
    /// Commits a permanent transform of the peg's slot into `mineral`.
    static void transform_permanently(RuleContext& ctx, PegActor* peg, std::shared_ptr<PegItem> mineral);
    /// Commits the converge effect at the peg in the mineral's colour.
    static void emit_converge(RuleContext& ctx, eng::Vector2 position, const Item* mineral);
};

}  // namespace game
