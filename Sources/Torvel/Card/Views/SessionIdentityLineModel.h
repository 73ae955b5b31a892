/*
 * Declares the QML-facing copy of a session's identity line. Each property is backed directly by a
 * private member and shares one notify signal, so a single call to setPresentation refreshes every
 * binding. QML can use the type but can't create it; C++ makes the object and fills it. Until the
 * first call the members hold the defaults given here.
 */
#pragma once

#include "Torvel/Card/SessionIdentityLine.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace torvel {

// One card's identity line as its view reads it; the card sets a new presentation on every change.
class SessionIdentityLineModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The card makes its identity line's model.")

    Q_PROPERTY(bool askRow MEMBER askRow NOTIFY changed)
    Q_PROPERTY(QString leadingMark MEMBER leadingMark NOTIFY changed)
    Q_PROPERTY(bool dotFilled MEMBER dotFilled NOTIFY changed)
    Q_PROPERTY(QColor dotInk MEMBER dotInk NOTIFY changed)
    Q_PROPERTY(QString title MEMBER title NOTIFY changed)
    Q_PROPERTY(QString titleSpoken MEMBER titleSpoken NOTIFY changed)
    Q_PROPERTY(bool hasLeadingPriorityMark MEMBER hasLeadingPriorityMark NOTIFY changed)
    Q_PROPERTY(double leadingPriorityPadding MEMBER leadingPriorityPadding NOTIFY changed)
    Q_PROPERTY(bool hasTrailingPriorityMark MEMBER hasTrailingPriorityMark NOTIFY changed)
    Q_PROPERTY(double trailingPriorityPadding MEMBER trailingPriorityPadding NOTIFY changed)
    Q_PROPERTY(bool hasStateWord MEMBER hasStateWord NOTIFY changed)
    Q_PROPERTY(QString stateWord MEMBER stateWord NOTIFY changed)
    Q_PROPERTY(QString stateWordSpoken MEMBER stateWordSpoken NOTIFY changed)
    Q_PROPERTY(QColor stateWordColor MEMBER stateWordColor NOTIFY changed)
    Q_PROPERTY(double stateWordTracking MEMBER stateWordTracking NOTIFY changed)
    Q_PROPERTY(QString branch MEMBER branch NOTIFY changed)
    Q_PROPERTY(bool branchIsWorktree MEMBER branchIsWorktree NOTIFY changed)
    Q_PROPERTY(QString environment MEMBER environment NOTIFY changed)
    Q_PROPERTY(QString environmentSpoken MEMBER environmentSpoken NOTIFY changed)
    Q_PROPERTY(QString sessionLabel MEMBER sessionLabel NOTIFY changed)
    Q_PROPERTY(QString shortId MEMBER shortId NOTIFY changed)
    Q_PROPERTY(QColor swatch MEMBER swatch NOTIFY changed)
    Q_PROPERTY(QString caption MEMBER caption NOTIFY changed)
    Q_PROPERTY(QString captionSpoken MEMBER captionSpoken NOTIFY changed)
    Q_PROPERTY(QString sessionName MEMBER sessionName NOTIFY changed)
    Q_PROPERTY(double sessionFontSize MEMBER sessionFontSize NOTIFY changed)
    Q_PROPERTY(QColor sessionColor MEMBER sessionColor NOTIFY changed)
    Q_PROPERTY(QColor dividerColor MEMBER dividerColor NOTIFY changed)

public:
    explicit SessionIdentityLineModel(QObject* parent = nullptr);

    // The meta words' size and colour and the dividers' colour come from the card.
    void setPresentation(const SessionIdentityLine::Presentation& presentation, bool askRow, double sessionFontSize,
                         const QColor& sessionColor, const QColor& dividerColor);

Q_SIGNALS:
    // Shared by all the properties, so one emission makes QML re-read each bound one, even those
    // whose value stayed the same.
    void changed();

private:
    bool askRow = false;
    // Holds "disclosure", "statusDot" or "none" once a presentation is set, and is empty before
    // that.
    QString leadingMark;
    bool dotFilled = false;
    // A default QColor is invalid, which is how the colours here stand until the first
    // presentation.
    QColor dotInk;
    QString title;
    QString titleSpoken;
    bool hasLeadingPriorityMark = false;
    // Copied whether or not the mark is present, so read it together with hasLeadingPriorityMark.
    double leadingPriorityPadding = 0;
    bool hasTrailingPriorityMark = false;
    double trailingPriorityPadding = 0;
    // Tells a missing state word from one whose text is empty; when false, the text, spoken form,
    // colour and tracking below are all blank or zero.
    bool hasStateWord = false;
    QString stateWord;
    QString stateWordSpoken;
    QColor stateWordColor;
    double stateWordTracking = 0;
    // Empty when the presentation has no branch. The environment, session label, short id and
    // session name follow the same rule, with no separate presence flag.
    QString branch;
    // Copied as given even when branch is empty, so it says nothing about whether a branch exists.
    bool branchIsWorktree = false;
    QString environment;
    QString environmentSpoken;
    QString sessionLabel;
    QString shortId;
    QColor swatch;
    QString caption;
    QString captionSpoken;
    QString sessionName;
    // The 11 only stands until the first setPresentation, which replaces it with the card's size.
    double sessionFontSize = 11;
    QColor sessionColor;
    QColor dividerColor;
};

} // namespace torvel
