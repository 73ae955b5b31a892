#pragma once

#include "Torvel/Approvals/ApprovalCardModel.h"
#include "Torvel/Approvals/QuestionCardModel.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace torvel {

// The cards' models as types the views and the QML tools know; the panel hands them in.
struct ApprovalCardModelForeign {
    Q_GADGET
    QML_FOREIGN(torvel::ApprovalCardModel)
    QML_NAMED_ELEMENT(ApprovalCardModel)
    QML_UNCREATABLE("The panel hands in the approval card's model.")
};

struct QuestionCardModelForeign {
    Q_GADGET
    QML_FOREIGN(torvel::QuestionCardModel)
    QML_NAMED_ELEMENT(QuestionCardModel)
    QML_UNCREATABLE("The panel hands in the question card's model.")
};

} // namespace torvel
