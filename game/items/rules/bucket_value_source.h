#pragma once

namespace game {

class StatModifierRegistry;

/// A bucket rule that contributes to the bucket's score and cash; the bucket sums its rules.
class BucketValueSource {
public:
    virtual ~BucketValueSource() = default;

    /// `registry` may be null: the configured value, before the run's modifiers.
    virtual double get_bucket_score_value(const StatModifierRegistry* /*registry*/) const { return 0.0; }
    virtual double get_bucket_cash_value() const { return 0.0; }
};

}  // namespace game
