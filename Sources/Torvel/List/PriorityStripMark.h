#pragma once

#include "Torvel/Card/PriorityMarkPreview.h"

#include <QVariantMap>

#include <optional>

// The priority mark on a folded group's strip: in the list's preview style when a design preview
// gives one, else in the shipped style.
namespace torvel::PriorityStripMark {

// {glyph: "bang" or "star", ink, motion: "settle", "breath" or "" for a still mark, t}.
QVariantMap forViews(const std::optional<PriorityMarkPreview>& previewPriorityStrip);

} // namespace torvel::PriorityStripMark
