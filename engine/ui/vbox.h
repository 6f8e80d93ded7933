#pragma once

#include <string>

#include "engine/ui/box_container.h"

namespace eng {

/// Children top to bottom, separated by the box separation.
class VBox : public BoxContainer {
public:
    explicit VBox(std::string name = "VBox") : BoxContainer(true, std::move(name)) {}
};

}  // namespace eng
