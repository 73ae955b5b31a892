/*
 * Runs the state machine behind the conversation wells: pointer and card events decide which card
 * is open, and setOpen is the one place that changes it. Hover goes through a delayed dwell,
 * toggle acts at once, and both record the pointer's position first, so hover events caused by the
 * layout moving under a still pointer can be told from real movement. Each change of the open card
 * starts reveal runs and a settle timer that later clears them. Three cancellable handles hold the
 * delayed work: dwell, settle and close after unmount.
 */
#include "Torvel/List/Conversation/ConversationPreviewCenter.h"

#include "Torvel/Platform/MotionPreference.h"

#include <QCursor>
#include <QPointer>
#include <QTimer>

#include <cmath>

namespace torvel {

namespace {

// Changes of a well settle this close to the curve's end.
constexpr double stillMoving = 0.001;
// Compared per axis and strictly, so the area is a square: a move of (1.9, 1.9) still rests, a
// move of (2, 0) does not.
constexpr double restRadius = 2;

// The owner is the timer's context object, so nothing fires once it is destroyed. Cancelling only
// sets the shared flag; the timer still fires and skips the work. Dropping a handle does not
// cancel it, so cancel() must come before a handle is overwritten.
ConversationPreviewCenter::Schedule mainQueue(QObject* owner) {
    return [owner](double seconds, std::function<void()> work) {
        auto cancelled = std::make_shared<bool>(false);
        QTimer::singleShot(static_cast<int>(std::lround(seconds * 1000)), owner, [cancelled, work = std::move(work)] {
            if (!*cancelled) work();
        });
        return ConversationPreviewCenter::Work(cancelled);
    };
}

} // namespace

// Created on first use and never deleted, so no destructor runs during static teardown.
ConversationPreviewCenter& ConversationPreviewCenter::shared() {
    static auto* center = new ConversationPreviewCenter();
    return *center;
}

ConversationPreviewCenter::ConversationPreviewCenter(QObject* parent)
    : QObject(parent),
      now([] { return WallClock::now(); }),
      animatesReveal([] { return !MotionPreference::shared().reduceMotion(); }),
      scheduleSettle(mainQueue(this)),
      schedule(mainQueue(this)),
      pointerLocation([] { return QPointF(QCursor::pos()); }) {}

// Stays true for a well that is still rolling up, even when a later close has taken over
// closingId.
bool ConversationPreviewCenter::isCharged(const std::string& id) const {
    return openId == id || closingId == id || revealRuns.contains(id);
}

double ConversationPreviewCenter::reveal(const std::string& id, std::optional<TimePoint> at) const {
    if (const auto run = revealRuns.find(id); run != revealRuns.end()) {
        return std::clamp(WellReveal::value(run->second, at.value_or(now())), 0.0, 1.0);
    }
    // Without a run the well is at rest, so the open card alone decides between fully open and
    // shut.
    return openId == id ? 1 : 0;
}

void ConversationPreviewCenter::setSettling(bool value) {
    if (settling == value) return;
    settling = value;
    Q_EMIT settlingChanged();
}

// Asking for the card that is already open changes nothing, including openedByHover and running
// animations.
void ConversationPreviewCenter::setOpen(const std::optional<std::string>& id, bool byHover) {
    if (openId == id) return;
    settleWork.cancel();
    settleWork = {};
    const bool animates = animatesReveal();
    const std::optional<std::string> old = openId;
    const std::optional<std::string> closing = old && animates ? old : std::nullopt;
    const bool closingChanged = closing != closingId;
    closingId = closing;
    openId = id;

    if (animates) {
        const TimePoint t = now();
        std::map<std::string, WellReveal::Run> next;
        for (const auto& [key, run] : revealRuns) {
            // Wells already rolling up keep their runs. Going from A to B to C in quick succession
            // leaves A and B both closing, though closingId names only B.
            if (run.to == 0 && key != id && WellReveal::value(run, t) > stillMoving) next.emplace(key, run);
        }
        if (old) {
            const auto run = revealRuns.find(*old);
            // Starts from the height reached so far to avoid a jump: a well closed at 0.6 of its
            // opening runs from 0.6 to 0, and one at rest from 1. The old runs are still read
            // here, so the map is replaced only afterwards.
            next.insert_or_assign(*old, WellReveal::Run{t, run != revealRuns.end() ? WellReveal::value(run->second, t) : 1, 0});
        }
        if (id) {
            const auto run = revealRuns.find(*id);
            next.insert_or_assign(*id, WellReveal::Run{t, run != revealRuns.end() ? WellReveal::value(run->second, t) : 0, 1});
        }
        revealRuns = std::move(next);
    } else {
        revealRuns.clear();
    }
    openedByHover = id && byHover;
    // Without an open well there is no resting point, so pointerRests() is false until the next
    // opening.
    if (!id) pointerAtOpen.reset();

    // Signals go out after the ids and runs are updated, so a handler that reads them back sees
    // the new state.
    if (closingChanged) Q_EMIT closingSessionIdChanged();
    Q_EMIT openSessionIdChanged();
    Q_EMIT runsChanged();
    if (!animates) {
        setSettling(false);
        return;
    }
    setSettling(true);
    QPointer<ConversationPreviewCenter> self(this);
    // Once the runs are cleared, reveal() answers 1 or 0 from openId. A newer setOpen cancels this
    // work first, so it can't cut a later animation short.
    settleWork = scheduleSettle(settleDelay, [self] {
        if (!self) return;
        const bool hadClosing = self->closingId.has_value();
        self->closingId.reset();
        self->revealRuns.clear();
        self->settleWork = {};
        if (hadClosing) Q_EMIT self->closingSessionIdChanged();
        Q_EMIT self->runsChanged();
        self->setSettling(false);
    });
}

bool ConversationPreviewCenter::pointerRests() const {
    if (!pointerAtOpen) return false;
    const QPointF at = pointerLocation();
    return std::abs(at.x() - pointerAtOpen->x()) < restRadius && std::abs(at.y() - pointerAtOpen->y()) < restRadius;
}

// Null means the card was never counted, which callers treat differently from a count of zero:
// only a known count of zero or less marks a card as gone.
int* ConversationPreviewCenter::mountEntry(const std::string& card) {
    const auto entry = mountCount.find(card);
    return entry == mountCount.end() ? nullptr : &entry->second;
}

void ConversationPreviewCenter::cancelPending() {
    pending.cancel();
    pending = {};
}

void ConversationPreviewCenter::hover(const std::string& card, bool entered, bool eligible) {
    if (!entered) {
        // A late leave from the previous card must not clear the card entered since.
        if (hoveredCard != card) return;
        if (isOpen(card) && pointerRests()) return;
        hoveredCard.reset();
        cancelPending();
        // A well opened with toggle survives the pointer leaving.
        if (isOpen(card) && openedByHover) close();
        if (handDismissed == card) handDismissed.reset();
        return;
    }
    const bool anotherOpen = openId && *openId != card;
    if (pointerRests() && anotherOpen) return;
    cancelPending();
    // The other well closes on entry, before the dwell starts and even if this card isn't
    // eligible.
    if (anotherOpen) close();
    if (handDismissed && *handDismissed != card) handDismissed.reset();
    if (!eligible) {
        hoveredCard.reset();
        return;
    }
    hoveredCard = card;
    // A pointer over the card shows it is on screen, so a count that fell to zero is put back to
    // 1; otherwise the dwell below would give up.
    if (int* mounted = mountEntry(card); mounted && *mounted <= 0) *mounted = 1;
    if (handDismissed == card || isOpen(card)) return;
    QPointer<ConversationPreviewCenter> self(this);
    pending = schedule(hoverDwell, [self, card] {
        if (!self || self->hoveredCard != card) return;
        if (int* mounted = self->mountEntry(card); mounted && *mounted <= 0) {
            self->hoveredCard.reset();
            return;
        }
        // Recorded before opening, because the signals from setOpen can move cards under the
        // pointer.
        self->pointerAtOpen = self->pointerLocation();
        self->setOpen(card, true);
    });
}

void ConversationPreviewCenter::toggle(const std::string& card) {
    cancelPending();
    pendingClose.cancel();
    pendingClose = {};
    handDismissed.reset();
    if (isOpen(card)) {
        close();
        return;
    }
    pointerAtOpen = pointerLocation();
    setOpen(card, false);
    if (int* mounted = mountEntry(card); mounted && *mounted <= 0) *mounted = 1;
}

void ConversationPreviewCenter::cardAppeared(const std::string& card) {
    mountCount[card] += 1;
    if (isOpen(card)) {
        pendingClose.cancel();
        pendingClose = {};
    }
}

void ConversationPreviewCenter::cardDisappeared(const std::string& card) {
    const auto entry = mountCount.find(card);
    // A card not counted before is taken as mounted once, so its first disappearance gives 0.
    mountCount.insert_or_assign(card, (entry == mountCount.end() ? 1 : entry->second) - 1);
    if (!isOpen(card)) return;
    pendingClose.cancel();
    QPointer<ConversationPreviewCenter> self(this);
    // The delay lets a card be rebuilt elsewhere: 1 to 0 and back to 1 within the grace period
    // keeps the well open.
    pendingClose = schedule(unmountGrace, [self, card] {
        if (!self || !self->isOpen(card)) return;
        if (int* mounted = self->mountEntry(card); mounted && *mounted <= 0) {
            self->close();
            self->hoveredCard.reset();
        }
    });
}

void ConversationPreviewCenter::pointerLeftTheCards() {
    // A toggled well stays. With nothing open the code goes on, to drop a pending dwell.
    if (!openedByHover && openId) return;
    if (pointerRests()) return;
    hoveredCard.reset();
    cancelPending();
    close();
    handDismissed.reset();
}

void ConversationPreviewCenter::dismissHoverWell() {
    if (openedByHover) {
        dismiss();
        return;
    }
    hoveredCard.reset();
    cancelPending();
}

void ConversationPreviewCenter::dismiss() {
    hoveredCard.reset();
    cancelPending();
    pendingClose.cancel();
    pendingClose = {};
    close();
    openedByHover = false;
    handDismissed.reset();
}

void ConversationPreviewCenter::closeByHand() {
    if (!openId) return;
    // Must be set before close() empties openId. hoveredCard is kept, so the pointer's later leave
    // is still recognised and lifts the block on reopening by hover.
    handDismissed = openId;
    cancelPending();
    close();
}

} // namespace torvel
