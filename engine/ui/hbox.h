#pragma once

#include <string>

#include "engine/ui/box_container.h"

namespace eng {

/// Children left to right, separated by the box separation.
class HBox : public BoxContainer {
public:
    explicit HBox(std::string name = "HBox") : BoxContainer(false, std::move(name)) {}
};

}  // namespace eng
