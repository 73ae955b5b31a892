#pragma once

#include "TorvelCore/Liveness/ArchiveUndoBatch.h"
#include "TorvelCore/Liveness/ArchiveUndoOffer.h"

#include <variant>

namespace torvel {

// One entry of the archive-undo stack: a single card or a batch.
using ArchiveUndoReceipt = std::variant<ArchiveUndoOffer, ArchiveUndoBatch>;

} // namespace torvel
