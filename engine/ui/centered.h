#pragma once

#include <string>

#include "engine/ui/container.h"

namespace eng {

/// Keeps every child at its minimum size in the middle of its rect.
class Centered : public Container {
public:
    explicit Centered(std::string name = "Centered") : Container(std::move(name)) {}

    Vector2 get_content_min_size() const override;

protected:
    void sort_children() override;
};

}  // namespace eng
