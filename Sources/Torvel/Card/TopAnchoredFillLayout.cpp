/*
 * Computes the container's size, then the child's offer and anchor, as pure arithmetic on the
 * proposal.
 */
#include "Torvel/Card/TopAnchoredFillLayout.h"

#include <cmath>

namespace torvel::TopAnchoredFillLayout {

namespace {

bool finite(const std::optional<double>& dimension) { return dimension && std::isfinite(*dimension); }

// Only an infinite or NaN dimension is replaced by the bound; an open one stays open.
std::optional<double> bounded(const std::optional<double>& dimension, double bound) {
    if (!dimension) return std::nullopt;
    return std::isfinite(*dimension) ? *dimension : bound;
}

} // namespace

Size size(const Proposal& proposal, const std::optional<Size>& child) {
    if (!child) return {};
    return {finite(proposal.width) ? *proposal.width : child->width,
            finite(proposal.height) ? *proposal.height : child->height};
}

Placement place(const Proposal& proposal, double x, double y, Size bounds) {
    // The anchor is the top centre: x 10 and width 400 give 210, with y unchanged.
    return {{bounded(proposal.width, bounds.width), bounded(proposal.height, bounds.height)}, x + bounds.width / 2, y};
}

} // namespace torvel::TopAnchoredFillLayout
