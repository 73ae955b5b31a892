#pragma once

#include "TorvelCore/Liveness/ArchiveUndoBatch.h"
#include "TorvelCore/Liveness/ArchiveUndoOffer.h"
#include "TorvelCore/Organization/Drops/ArrangeReceipt.h"

#include <variant>

namespace torvel {

// What one entry of the undo stack can undo: a single archived card, a batch of them, or an
// arrangement of the panel.
using ArchiveUndoReceipt = std::variant<ArchiveUndoOffer, ArchiveUndoBatch, ArrangeReceipt>;

} // namespace torvel
