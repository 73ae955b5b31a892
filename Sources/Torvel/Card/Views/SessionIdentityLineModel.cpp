/*
 * Flattens a card's identity line into plain Qt values that QML can bind to. setPresentation
 * overwrites the whole model in one pass, passing colours and optional texts through the two small
 * converters, and then emits one signal for all of it.
 */
#include "Torvel/Card/Views/SessionIdentityLineModel.h"

namespace torvel {

namespace {

QColor qColor(const ThemeColor& color) { return QColor::fromRgbF(color.red, color.green, color.blue, color.alpha); }
// An absent text and an empty one both become an empty QString.
QString qText(const std::optional<std::string>& text) { return text ? QString::fromStdString(*text) : QString(); }

} // namespace

SessionIdentityLineModel::SessionIdentityLineModel(QObject* parent) : QObject(parent) {}

void SessionIdentityLineModel::setPresentation(const SessionIdentityLine::Presentation& p, bool isAskRow,
                                                double fontSize, const QColor& metaColor, const QColor& divider) {
    using Mark = SessionIdentityLine::LeadingMark;
    askRow = isAskRow;
    // QML compares the mark by name, so these strings must match what the view tests for; a mark
    // other than these two reads as "none".
    leadingMark = p.leadingMark == Mark::disclosure ? QStringLiteral("disclosure")
                  : p.leadingMark == Mark::statusDot ? QStringLiteral("statusDot")
                                                     : QStringLiteral("none");
    dotFilled = p.dotFilled;
    dotInk = qColor(p.dotInk);
    title = QString::fromStdString(p.title);
    titleSpoken = QString::fromStdString(p.titleSpoken);
    // For both priority marks only their presence is copied, not their value.
    hasLeadingPriorityMark = p.leadingPriorityMark.has_value();
    leadingPriorityPadding = p.leadingPriorityPadding;
    hasTrailingPriorityMark = p.trailingPriorityMark.has_value();
    trailingPriorityPadding = p.trailingPriorityPadding;
    hasStateWord = p.stateWord.has_value();
    // Each state word field falls back to a blank value, so a word from the previous presentation
    // doesn't linger once the new one has none.
    stateWord = p.stateWord ? QString::fromStdString(p.stateWord->text) : QString();
    stateWordSpoken = p.stateWord ? QString::fromStdString(p.stateWord->spoken) : QString();
    stateWordColor = p.stateWord ? qColor(p.stateWord->color) : QColor();
    stateWordTracking = p.stateWord ? p.stateWord->tracking : 0;
    branch = qText(p.branch);
    branchIsWorktree = p.branchIsWorktree;
    environment = qText(p.environment);
    environmentSpoken = QString::fromStdString(p.environmentSpoken);
    sessionLabel = qText(p.sessionLabel);
    shortId = qText(p.shortId);
    swatch = qColor(p.swatch);
    caption = QString::fromStdString(p.caption);
    captionSpoken = QString::fromStdString(p.captionSpoken);
    sessionName = qText(p.sessionName);
    sessionFontSize = fontSize;
    sessionColor = metaColor;
    dividerColor = divider;
    // Emitted after the last assignment, so a binding that re-evaluates never sees a mix of old
    // and new values.
    Q_EMIT changed();
}

} // namespace torvel
