#pragma once

// Points and rectangles of the panel's views, in points, y growing downwards.
namespace torvel {

struct PanelPoint {
    double x = 0;
    double y = 0;

    bool operator==(const PanelPoint&) const = default;
};

struct PanelRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    // Left and top edges inside, right and bottom edges outside.
    bool contains(PanelPoint point) const {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }
    bool isZero() const { return x == 0 && y == 0 && width == 0 && height == 0; }
    bool operator==(const PanelRect&) const = default;
};

} // namespace torvel
