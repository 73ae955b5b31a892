#pragma once

#include "Torvel/L10n/TextLookup.h"
#include "TorvelCore/Approvals/ToolDetailLayout.h"

#include <QVariantList>

namespace torvel {

// The tool detail lines as the detail view reads them, with the "+N more lines" wording of a cut
// command.
QVariantList toolDetailLinesForViews(const ToolDetailLayout& layout, const TextLookup& text);

} // namespace torvel
