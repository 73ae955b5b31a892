/*
 * Bridges the card views to the plain C++ rules for buttons, reminders, replies and the typing
 * band. Each method hands its arguments to a rule, then converts the answer to Qt types: colours
 * to QColor, text to QString, seats to GlyphSeatLook. The methods are const and cache nothing
 * here, so a view has to call again when an input changes. That includes the current time and the
 * language strings, which are read during the call and do not appear among the arguments.
 */
#include "Torvel/Card/Views/CardControls.h"

#include "Torvel/Card/CardControlSeats.h"
#include "Torvel/Card/ChatMessageText.h"
#include "Torvel/Card/ReminderDayChoices.h"
#include "Torvel/Card/ReminderTimePopover.h"
#include "Torvel/Card/TypingIndicatorBand.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/L10n/L10nPanelStrings.h"
#include "TorvelCore/List/PinButtonFace.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <QLocale>

#include <chrono>

namespace torvel {

namespace {

QColor qColor(const ThemeColor& color) { return QColor::fromRgbF(color.red, color.green, color.blue, color.alpha); }

// Turns the seat's content into one of four words for the view; whatever is not one of the first
// three becomes "nothing". pinButton returns the same words, so a renamed one must change in both
// places.
GlyphSeatLook look(const GlyphSeat& seat) {
    using Content = GlyphSeat::Content;
    const char* content = seat.content == Content::button          ? "button"
                          : seat.content == Content::restingButton ? "resting"
                          : seat.content == Content::emptySlot     ? "slot"
                                                                   : "nothing";
    return GlyphSeatLook{QString::fromLatin1(content), qColor(seat.ink), seat.semibold};
}

QString text(std::string_view key) { return QString::fromStdString(L10n::shared()[key]); }

// The locale's name is itself a localized string, so date wording follows the panel's language
// instead of the system locale.
QLocale panelDateLocale() { return QLocale(text("meter_date_locale")); }

} // namespace

CardControls::CardControls(QObject* parent) : QObject(parent) {}

GlyphSeatLook CardControls::priorityToggle(bool isMarked, bool isHovering, bool alwaysVisible, bool reservesSlot,
                                           bool pointerInSeat) const {
    return look(CardControlSeats::priorityToggle(isMarked, isHovering, alwaysVisible, reservesSlot, pointerInSeat));
}

QString CardControls::priorityToggleSpoken(bool isMarked) const {
    return text(CardControlSeats::priorityToggleSpokenKey(isMarked));
}

GlyphSeatLook CardControls::reminderClock(bool isSet, bool isHovering, bool alwaysVisible, bool reservesSlot,
                                          bool pointerInSeat) const {
    return look(CardControlSeats::reminderClock(isSet, isHovering, alwaysVisible, reservesSlot, pointerInSeat));
}

GlyphSeatLook CardControls::removeReminder(bool isHovering, bool reservesSlot, bool pointerInSeat) const {
    return look(CardControlSeats::removeReminder(isHovering, reservesSlot, pointerInSeat));
}

GlyphSeatLook CardControls::archiveSession(bool isHovering, bool alwaysVisible, bool reservesSlot,
                                           bool pointerInSeat) const {
    return look(CardControlSeats::archiveSession(isHovering, alwaysVisible, reservesSlot, pointerInSeat));
}

GlyphSeatLook CardControls::archiveGroup(bool isHovering, bool hasArchivableCards) const {
    return look(CardControlSeats::archiveGroup(isHovering, hasArchivableCards));
}

GlyphSeatLook CardControls::pinButton(bool isPinned, bool isHovering, bool reservesSlot, bool alwaysVisible,
                                      bool compact, bool pointerInSeat) const {
    const PinButtonFace face = PinButtonFace::of(isPinned, isHovering, reservesSlot, alwaysVisible, compact, pointerInSeat);
    // Indexed by the numeric value of face.kind, so the order here must follow that enum; a
    // reordered kind would pick the wrong word, and a fifth would read past the end.
    static constexpr const char* contents[] = {"button", "resting", "slot", "nothing"};
    GlyphSeatLook seat{QString::fromLatin1(contents[static_cast<int>(face.kind)]), QColor(Qt::transparent),
                       face.mediumWeight};
    // The face names its colour as text, which is looked up among all theme roles. If no role has
    // that name, the ink stays transparent; if several did, the last would win.
    for (const ThemeRole& role : TorvelTheme::allRoles()) {
        if (role.name == face.colour) seat.ink = qColor(role.color);
    }
    return seat;
}

QString CardControls::pinSpoken(bool isPinned) const { return text(PinButtonFace::spokenKeyFor(isPinned)); }

QColor CardControls::wellBorder(bool focused) const {
    return qColor(focused ? TorvelTheme::focusRing : TorvelTheme::wellInsetRing);
}

// Focus changes the width together with the colour from wellBorder, so a view should pass the same
// flag to both.
double CardControls::wellBorderWidth(bool focused) const { return focused ? 1.5 : 1; }

QString CardControls::replyMarkup(const QString& message) const {
    return QString::fromStdString(ChatMessageText::replyMarkup(message.toStdString()));
}

// Width and offset each build the band from bright, so both calls need the same value or the
// band's width will not fit its path.
double CardControls::typingBandWidth(bool bright) const { return TypingIndicatorBand::make(bright).width; }
double CardControls::typingBandOffset(bool bright, double time, bool isStill) const {
    return TypingIndicatorBand::make(bright).offset(time, isStill);
}

bool CardControls::reminderIsTomorrow(const QString& hour, const QString& minute, bool twelveHourClock, bool isPM,
                                      int dayOffset) const {
    return ReminderTimePopover::isTomorrow(hour.toStdString(), minute.toStdString(),
                                           twelveHourClock ? std::optional<bool>(isPM) : std::nullopt, dayOffset,
                                           WallClock::now());
}

QStringList CardControls::reminderDayLabels(bool spoken) const {
    // Today and tomorrow use the panel's own words, passed in next to the current time and a live
    // time context; spoken goes through to the label builder.
    return ReminderDayChoices::labels(WallClock::now(), UsageTimeContext::live(L10nPanelStrings()),
                                      text("remind_pop_today"), text("remind_pop_tomorrow"), spoken);
}

int CardControls::reminderChosenDay(int dayOffset, int count) const {
    return ReminderTimePopover::chosenDay(dayOffset, count);
}

QString CardControls::meridiem(bool isPM) const {
    // AM and PM come from the panel's date locale, so they match its language even when the system
    // uses another.
    const QLocale locale = panelDateLocale();
    return isPM ? locale.pmText() : locale.amText();
}

QVariantMap CardControls::reminderSeed(bool twelveHourClock) const {
    const ReminderTimePopover::Seed seed = ReminderTimePopover::seed(WallClock::now(), twelveHourClock);
    // These four keys are the contract with the view. Hour and minute travel as text, the form
    // reminderIsTomorrow takes them back in, together with isPM and dayOffset.
    return {{QStringLiteral("hour"), QString::fromStdString(seed.hour)},
            {QStringLiteral("minute"), QString::fromStdString(seed.minute)},
            {QStringLiteral("isPM"), seed.isPM},
            {QStringLiteral("dayOffset"), seed.dayOffset}};
}

} // namespace torvel
