#pragma once

namespace game {

class GameplayBoard;
class ItemTemplateSource;
class PegItem;

/// A peg rule that rebuilds the rules it copies from other items, before each rule registry build.
/// It may replace the peg's rule list: callers walk a copy.
class GeneratedRulesSource {
public:
    virtual ~GeneratedRulesSource() = default;

    /// `catalogue` and `board` may be null.
    virtual void refresh_generated_rules(PegItem& peg_item, ItemTemplateSource* catalogue,
                                         GameplayBoard* board) = 0;
};

}  // namespace game
