#include "Torvel/Approvals/AskCardModel.h"

namespace torvel {

QColor AskCardModel::qColor(const ThemeColor& color) {
    return QColor::fromRgbF(color.red, color.green, color.blue, color.alpha);
}

QString AskCardModel::lampName(ApprovalKey::Lamp lamp) {
    switch (lamp) {
    case ApprovalKey::Lamp::ring: return QStringLiteral("ring");
    case ApprovalKey::Lamp::lit: return QStringLiteral("lit");
    case ApprovalKey::Lamp::none: break;
    }
    return QStringLiteral("none");
}

void AskCardModel::announce() {
    if (announcePending) return;
    announcePending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            announcePending = false;
            Q_EMIT changed();
        },
        Qt::QueuedConnection);
}

} // namespace torvel
