#pragma once

#include "TorvelCore/List/Drag/GroupDragGeometry.h"
#include "TorvelCore/Organization/Drops/ArrangeReceipt.h"
#include "TorvelCore/Organization/Document/OrganizationEnvelope.h"
#include "TorvelCore/Settings/UserDefaults.h"

#include <optional>

// Writes a group move into the stored arrangement: a pinned group's into the pinned groups' order,
// any other into the group order.
namespace torvel::GroupMoveStore {

// `before` is the organisation document as it stood; the receipt of the one field the move
// changed, or none when it changed nothing (or no document is stored afterwards).
std::optional<ArrangeReceipt> apply(const GroupDragGeometry::GroupMove& move, const OrganizationEnvelope& before,
                                    UserDefaults& defaults);

} // namespace torvel::GroupMoveStore
