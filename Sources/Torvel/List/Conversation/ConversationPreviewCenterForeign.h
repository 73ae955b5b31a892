#pragma once

#include "Torvel/List/Conversation/ConversationPreviewCenter.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace torvel {

// Makes the shared preview centre a type the well and the QML tools know; the card hands it in.
struct ConversationPreviewCenterForeign {
    Q_GADGET
    QML_FOREIGN(torvel::ConversationPreviewCenter)
    QML_NAMED_ELEMENT(ConversationPreviewCenter)
    QML_UNCREATABLE("The card hands in the one shared preview centre.")
};

} // namespace torvel
