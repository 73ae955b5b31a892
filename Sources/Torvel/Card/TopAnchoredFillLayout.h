#pragma once

#include <optional>

// A container that takes the whole finite room it is offered and hangs its one child from the top
// edge, centred across: the panel's content column hangs under the top whatever height it gets.
namespace torvel::TopAnchoredFillLayout {

struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size&) const = default;
};

// A dimension left open is absent; an unbounded one is infinite.
struct Proposal {
    std::optional<double> width;
    std::optional<double> height;
    bool operator==(const Proposal&) const = default;
};

struct Placement {
    Proposal proposal;
    double x = 0;  // the child's top-centre anchor
    double y = 0;
    bool operator==(const Placement&) const = default;
};

// `child` is the child's size for the same proposal; without a child the container is empty.
Size size(const Proposal& proposal, const std::optional<Size>& child);

// What the child is offered inside `bounds` (x, y, width, height), and where its top centre goes.
Placement place(const Proposal& proposal, double x, double y, Size bounds);

} // namespace torvel::TopAnchoredFillLayout
