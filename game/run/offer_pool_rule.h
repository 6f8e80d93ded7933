#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/dictionary.h"

namespace game {

class OfferPoolContext;
struct ItemManifestEntry;

/// An unlock rule of the offer pool configuration: may open a locked entry for one roll. The
/// base opens nothing. Rules are read once with the configuration and shared by every roll.
class OfferPoolRule {
public:
    virtual ~OfferPoolRule() = default;

    virtual bool is_unlocked(const OfferPoolContext& ctx, const ItemManifestEntry& entry,
                             int64_t pool) const {
        return false;
    }

    /// A rule of the record's "kind" ("OwnedItemUnlockRule", "OwnedTagCountUnlockRule",
    /// "ProgressUnlockRule"); null for any other kind.
    static std::shared_ptr<OfferPoolRule> from_dictionary(const eng::Dictionary& data);

protected:
    static bool contains(const std::vector<std::string>& ids, const std::string& id);
    static bool contains(const std::vector<int64_t>& pools, int64_t pool);
};

using OfferPoolRuleRef = std::shared_ptr<const OfferPoolRule>;

}  // namespace game
