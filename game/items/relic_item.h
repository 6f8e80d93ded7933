#pragma once

#include <memory>

#include "engine/core/signal.h"
#include "engine/render/texture.h"
#include "game/items/item.h"

namespace game {

class GameplayBoard;
class RunState;

/// A relic: rules that act while it is equipped (or, with `active_in_bag`, while it is only in
/// the bag).
class RelicItem : public Item {
public:
    RelicItem();

    // ---- Authored ----
    eng::TextureRef relic_texture;
    /// Its rules act while it is only in the bag.
    bool active_in_bag = false;

    // ---- Runtime (plain links, not owning) ----
    /// Set when equipped or unequipped and by the run snapshot.
    RunState* run_state = nullptr;
    /// The board the relic acts for, set when relics are collected for an event.
    GameplayBoard* board = nullptr;

    /// Raised for every equipped relic when a ball is destroyed permanently. Never copied.
    eng::Signal<> triggered;

    /// Called by the loadout service; both keep the run state.
    virtual void on_equipped(RunState* state) { run_state = state; }
    virtual void on_unequipped(RunState* state) { run_state = state; }

protected:
    /// Copies the fields; the copy starts with a signal of its own.
    RelicItem(const RelicItem& other);
    std::shared_ptr<Item> _duplicate() const override;
    void _reset_runtime_fields() override;
};

using RelicItemRef = std::shared_ptr<RelicItem>;

}  // namespace game
