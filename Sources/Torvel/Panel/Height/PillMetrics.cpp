/*
 * Measures pill texts with one shared font, so each reservation is based on the same metrics. The
 * font is built on the first call, which needs a running QGuiApplication.
 */
#include "Torvel/Panel/Height/PillMetrics.h"

#include <QFontDatabase>
#include <QFontMetricsF>

namespace torvel::PillMetrics {

const QFont& tokenCTFont() {
    static const QFont font = [] {
        QFont chosen = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        // Without a family name from the system, a named one is requested.
        if (chosen.family().isEmpty()) chosen = QFont(QStringLiteral("Helvetica"));
        chosen.setPointSizeF(textFontSize);
        chosen.setBold(true);
        return chosen;
    }();
    return font;
}

double textWidth(const QString& text) {
    return QFontMetricsF(tokenCTFont()).horizontalAdvance(text);
}

double reservation(const QString& text) {
    return textWidth(text) + reservationPadding;
}

} // namespace torvel::PillMetrics
