#pragma once

#include "TorvelCore/Organization/Drops/ConversationMove.h"
#include "TorvelCore/Organization/Document/OrganizationEnvelope.h"

namespace torvel::PanelConversationMove {

// The document after the move: the card's order and home changed, everything else as it was.
// The same document when the card may not move, is not present or the destination takes no card.
OrganizationEnvelope apply(const ConversationMove& move, const OrganizationEnvelope& to);

} // namespace torvel::PanelConversationMove
