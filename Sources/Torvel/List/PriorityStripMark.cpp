/*
 * Flattens the priority mark's style, the preview's or the shipped one, into a map that views can
 * read.
 */
#include "Torvel/List/PriorityStripMark.h"

#include <QColor>

namespace torvel::PriorityStripMark {

QVariantMap forViews(const std::optional<PriorityMarkPreview>& previewPriorityStrip) {
    const PriorityMarkPreview& style = previewPriorityStrip ? *previewPriorityStrip : PriorityMarkStyle::shipped;
    // Stays empty for a style without motion, which also gets t 1.0 below; a motion hands on its
    // own t.
    QString motion;
    if (style.motion) {
        motion = style.motion->kind == PriorityMarkMotion::Kind::settle ? QStringLiteral("settle") : QStringLiteral("breath");
    }
    return {{QStringLiteral("glyph"), style.glyph == PriorityMarkGlyph::star ? QStringLiteral("star") : QStringLiteral("bang")},
            {QStringLiteral("ink"), QColor::fromRgbF(style.ink.red, style.ink.green, style.ink.blue, style.ink.alpha)},
            {QStringLiteral("motion"), motion},
            {QStringLiteral("t"), style.motion ? style.motion->t : 1.0}};
}

} // namespace torvel::PriorityStripMark
