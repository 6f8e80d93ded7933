#pragma once

#include <string>

#include "engine/ui/container.h"

namespace eng {

/// Children in rows of `columns`, left to right then top to bottom. A column is as wide as its
/// widest child and a row as tall as its tallest; columns (rows) holding an EXPAND child share
/// the spare width (height) evenly.
class Grid : public Container {
public:
    explicit Grid(std::string name = "Grid") : Container(std::move(name)) {}

    void set_columns(int columns);
    int get_columns() const { return _columns; }
    /// Negative uses the theme's grid separations.
    void set_h_separation(double separation);
    void set_v_separation(double separation);
    double get_h_separation() const;
    double get_v_separation() const;

    Vector2 get_content_min_size() const override;

protected:
    void sort_children() override;

private:
    int _columns = 1;
    double _h_separation = -1.0;
    double _v_separation = -1.0;
};

}  // namespace eng
