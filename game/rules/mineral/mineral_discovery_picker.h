#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/dictionary.h"
#include "engine/core/math.h"
#include "game/items/item.h"

namespace game {

class PegItem;
class RunState;

/// Which mineral a transform makes: kinds the run has not seen yet first (in a fixed order, then
/// at random), then any kind at random; and the colour each mineral's effects are drawn in.
/// Stateless; a random pick with a run state uses the run's "mineral_discovery" stream, so a
/// restored run picks the same minerals again.
class MineralDiscoveryPicker {
public:
    static constexpr const char* RNG_STREAM = "mineral_discovery";
    static const std::vector<std::string>& default_first_discovery_order();

    /// None without templates or when every template is missing or excluded. `excluded_catalog_ids`
    /// holds catalogue ids as keys. `run_state` may be null (nothing is then seen, and the
    /// global generator picks).
    static std::shared_ptr<PegItem> pick_template(const std::vector<std::shared_ptr<PegItem>>& templates,
                                                  RunState* run_state,
                                                  const std::vector<std::string>& first_discovery_order,
                                                  const eng::Dictionary& excluded_catalog_ids = {});
    static std::shared_ptr<PegItem> pick_template(const std::vector<std::shared_ptr<PegItem>>& templates,
                                                  RunState* run_state);
    /// Opaque; a light ice blue for any other id or none.
    static eng::Color vfx_color_for_mineral(const Item* mineral);

private:
    static bool _is_seen(RunState* run_state, const std::string& catalog_id);
    static std::shared_ptr<PegItem> _pick_random(const std::vector<std::shared_ptr<PegItem>>& pool,
                                                 RunState* run_state);
};

}  // namespace game
