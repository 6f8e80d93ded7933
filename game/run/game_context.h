#pragma once

#include <memory>

namespace game {

class GameEventBus;
class GameState;

/// The shared handle of one run: its GameState and its GameEventBus. The in-run root builds one
/// when the game scene starts and hands it to every screen, overlay and effect layer through
/// their `bind(context)`; the home screen builds throwaway ones. Held by std::shared_ptr; lives
/// as long as the game scene that built it.
class GameContext {
public:
    /// How many offers the debug shop gets.
    static constexpr int DEBUG_OFFER_COUNT = 6;

    /// A missing state becomes a GameState over a new run; a missing bus a new GameEventBus.
    explicit GameContext(std::shared_ptr<GameState> state = nullptr,
                         std::shared_ptr<GameEventBus> bus = nullptr);

    std::shared_ptr<GameState> state;
    std::shared_ptr<GameEventBus> bus;

    /// The context of a real run: the active test scenario's run state (when it has one) or a
    /// new run, filled by the scenario when one is active, with a new bus.
    static std::shared_ptr<GameContext> create_runtime();
    /// A context already standing in the shop, with six debug offers, for a screen that joins
    /// the screen tree without ever having been bound.
    static std::shared_ptr<GameContext> create_debug_default();

    /// Replaces the shop's offers with up to six catalogue picks spread over kinds and rarities,
    /// never repeating a catalogue id. The free offer and the refresh price stay.
    static void apply_debug_shop_offers(GameState& state);
};

}  // namespace game
