#include "Torvel/Liveness/StoreLiveness.h"

#include "Torvel/Liveness/AutoArchiveStep.h"
#include "Torvel/Liveness/CodexRestoreSettling.h"
#include "Torvel/Liveness/ProcessScans.h"
#include "Torvel/Liveness/SweptSessionBook.h"
#include "Torvel/Liveness/TidyStirs.h"

namespace torvel {

// Here, where the passes it holds are whole types, so its includers need not see them.
StoreLiveness::StoreLiveness() = default;
StoreLiveness::~StoreLiveness() = default;

} // namespace torvel
