#pragma once

#include "Torvel/Card/Views/GlyphSeatLook.h"
#include "Torvel/Chrome/BarDecoration/BarDecorationClock.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace torvel {

// The rules behind the card's controls, popovers and chat rows, as their views ask for them.
// Main thread only.
class CardControls : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The app's one decoration clock, which the typing indicators sweep by.
    Q_PROPERTY(torvel::BarDecorationClock* decorationClock READ decorationClock CONSTANT)

public:
    explicit CardControls(QObject* parent = nullptr);

    Q_INVOKABLE torvel::GlyphSeatLook priorityToggle(bool isMarked, bool isHovering, bool alwaysVisible,
                                                     bool reservesSlot, bool pointerInSeat) const;
    Q_INVOKABLE QString priorityToggleSpoken(bool isMarked) const;
    Q_INVOKABLE torvel::GlyphSeatLook reminderClock(bool isSet, bool isHovering, bool alwaysVisible, bool reservesSlot,
                                                    bool pointerInSeat) const;
    Q_INVOKABLE torvel::GlyphSeatLook removeReminder(bool isHovering, bool reservesSlot, bool pointerInSeat) const;
    Q_INVOKABLE torvel::GlyphSeatLook archiveSession(bool isHovering, bool alwaysVisible, bool reservesSlot,
                                                     bool pointerInSeat) const;
    Q_INVOKABLE torvel::GlyphSeatLook archiveGroup(bool isHovering, bool hasArchivableCards) const;
    // The pin of a card or group: "button" while pinned or hovered, "resting" when always visible.
    Q_INVOKABLE torvel::GlyphSeatLook pinButton(bool isPinned, bool isHovering, bool reservesSlot, bool alwaysVisible,
                                                bool compact, bool pointerInSeat) const;
    Q_INVOKABLE QString pinSpoken(bool isPinned) const;

    // A text well's border: the focus ring at 1.5 points while it has the focus, else the inset ring.
    Q_INVOKABLE QColor wellBorder(bool focused) const;
    Q_INVOKABLE double wellBorderWidth(bool focused) const;

    // An agent reply as styled markup with the payload escaped; a user prompt is shown as typed.
    Q_INVOKABLE QString replyMarkup(const QString& text) const;

    BarDecorationClock* decorationClock() const { return &BarDecorationClock::shared(); }

    // The typing indicator's band: its width and its offset now.
    Q_INVOKABLE double typingBandWidth(bool bright) const;
    Q_INVOKABLE double typingBandOffset(bool bright, double time, bool isStill) const;

    // The time popover: the tomorrow note, the day key's labels (seven, today first) and the
    // AM/PM title in the panel's date locale.
    Q_INVOKABLE bool reminderIsTomorrow(const QString& hour, const QString& minute, bool twelveHourClock, bool isPM,
                                        int dayOffset) const;
    Q_INVOKABLE QStringList reminderDayLabels(bool spoken) const;
    Q_INVOKABLE int reminderChosenDay(int dayOffset, int count) const;
    Q_INVOKABLE QString meridiem(bool isPM) const;
    // What the popover opens with now: {hour, minute, isPM, dayOffset}.
    Q_INVOKABLE QVariantMap reminderSeed(bool twelveHourClock) const;
};

} // namespace torvel
