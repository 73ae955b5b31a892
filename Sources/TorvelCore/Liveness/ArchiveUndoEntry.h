#pragma once

#include "TorvelCore/Liveness/ArchiveUndoReceipt.h"

namespace torvel {

// One element of the undo stack.
struct ArchiveUndoEntry {
    ArchiveUndoReceipt receipt;
    // A newer entry was pushed above this one.
    bool covered = false;

    bool operator==(const ArchiveUndoEntry&) const = default;
};

} // namespace torvel
