#pragma once

#include <string>

#include "engine/ui/container.h"

namespace eng {

/// Places every child in its rect shrunk by four margins.
class Margins : public Container {
public:
    explicit Margins(std::string name = "Margins") : Container(std::move(name)) {}

    void set_margin(Side side, double margin);
    double get_margin(Side side) const { return _margins[static_cast<int>(side)]; }
    void set_margin_all(double margin);

    Vector2 get_content_min_size() const override;

protected:
    void sort_children() override;

private:
    double _margins[4] = {0.0, 0.0, 0.0, 0.0};
};

}  // namespace eng
