/*
 * Answers the usage views' questions by passing them on to app-wide objects and core rules,
 * converting between Qt and standard types on the way. It keeps no state of its own: the language,
 * words and drawer centre are read from shared instances at each call, and a language change is
 * passed on as this object's own signal.
 */
#include "Torvel/UsagePanel/UsagePanelBridge.h"

#include "Torvel/Chrome/Tooltips/PanelTooltipCenter.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/UsagePanel/UsageHeaderFont.h"
#include "TorvelCore/UsagePanel/UsageDetailsDrawerRules.h"

#include <QQmlEngine>

#include <string>
#include <vector>

namespace torvel {

UsagePanelBridge::UsagePanelBridge(QObject* parent) : QObject(parent) {
    // The drawer centre is shared by the whole process, so it is pinned to C++ ownership and the
    // QML engine's garbage collector cannot delete it.
    QQmlEngine::setObjectOwnership(&UsageDetailsCenter::shared(), QQmlEngine::CppOwnership);
    QObject::connect(&L10n::shared(), &L10n::languageChanged, this, &UsagePanelBridge::languageChanged);
}

UsageDetailsCenter* UsagePanelBridge::details() const { return &UsageDetailsCenter::shared(); }

QString UsagePanelBridge::language() const { return QString::fromStdString(L10n::shared().currentEffectiveLanguage()); }

QString UsagePanelBridge::text(const QString& key, const QStringList& arguments) const {
    std::vector<std::string> values;
    for (const QString& argument : arguments) values.push_back(argument.toStdString());
    return QString::fromStdString(L10n::format(L10n::shared()[key.toStdString()], values));
}

QFont UsagePanelBridge::face(double size, const QString& weight, bool monospaced) const {
    return UsageHeaderFont::face(size, weight, monospaced);
}

double UsagePanelBridge::fillWidth(double fill, double width, double minimum) const {
    return UsageDetailsDrawerRules::fillWidth(fill, width, minimum);
}

void UsagePanelBridge::hoverTooltip(const QString& site, const QString& text, const QRectF& anchor,
                                    bool entered) const {
    // A site travels through QML as text; one that does not parse as a UUID is dropped without a
    // hover report.
    if (const std::optional<UUID> id = UUID::fromString(site.toStdString())) {
        PanelTooltipCenter::shared().hover(*id, text.toStdString(), anchor, entered);
    }
}

QString UsagePanelBridge::newSite() const { return QString::fromStdString(UUID::random().uuidString()); }

} // namespace torvel
