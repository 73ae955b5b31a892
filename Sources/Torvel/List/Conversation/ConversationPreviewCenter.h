#pragma once

#include "TorvelCore/List/Conversation/WellReveal.h"
#include "TorvelCore/Support/Time.h"

#include <QObject>
#include <QPointF>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace torvel {

// Which card's conversation well is open, which one is closing, and how far each has unrolled.
// At most one well is open. A well opens from the card's disclosure control, or after the pointer
// dwells 1.5 s in a card's preview zone when hover previews are on; a card that leaves the screen
// closes its well, and hover changes are ignored while the pointer rests where the well opened.
// One shared instance; main thread only.
class ConversationPreviewCenter : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString openSessionId READ openSessionIdText NOTIFY openSessionIdChanged)
    Q_PROPERTY(QString closingSessionId READ closingSessionIdText NOTIFY closingSessionIdChanged)
    Q_PROPERTY(bool settling READ isSettling NOTIFY settlingChanged)

public:
    // A scheduled piece of work; cancelling it before it runs means it never runs.
    class Work {
    public:
        Work() = default;
        explicit Work(std::shared_ptr<bool> cancelled) : cancelled(std::move(cancelled)) {}
        void cancel() {
            if (cancelled) *cancelled = true;
        }

    private:
        std::shared_ptr<bool> cancelled;
    };
    // Runs the work after the given seconds unless the returned handle is cancelled first.
    using Schedule = std::function<Work(double seconds, std::function<void()> work)>;

    static constexpr double hoverDwell = 1.5;
    static constexpr double settleDelay = 0.4;
    static constexpr double unmountGrace = 0.4;

    static ConversationPreviewCenter& shared();
    explicit ConversationPreviewCenter(QObject* parent = nullptr);

    // Time, motion, scheduling and the pointer, replaceable so they can be substituted.
    std::function<TimePoint()> now;
    std::function<bool()> animatesReveal;
    Schedule scheduleSettle;
    Schedule schedule;
    std::function<QPointF()> pointerLocation;

    const std::optional<std::string>& openSessionId() const { return openId; }
    const std::optional<std::string>& closingSessionId() const { return closingId; }
    const std::map<std::string, WellReveal::Run>& runs() const { return revealRuns; }
    bool isSettling() const { return settling; }
    bool isOpenedByHover() const { return openedByHover; }

    bool isCharged(const std::string& id) const;
    Q_INVOKABLE bool charged(const QString& id) const { return isCharged(id.toStdString()); }
    // How far the card's well is unrolled, 0 to 1, at the given moment (none: now).
    double reveal(const std::string& id, std::optional<TimePoint> at = std::nullopt) const;
    Q_INVOKABLE double revealNow(const QString& id) const { return reveal(id.toStdString()); }
    // The card's well is moving: its view redraws every frame until the centre settles.
    Q_INVOKABLE bool isMoving(const QString& id) const { return revealRuns.contains(id.toStdString()); }

    Q_INVOKABLE void hover(const QString& card, bool entered, bool eligible) { hover(card.toStdString(), entered, eligible); }
    void hover(const std::string& card, bool entered, bool eligible);
    Q_INVOKABLE void toggle(const QString& card) { toggle(card.toStdString()); }
    void toggle(const std::string& card);
    Q_INVOKABLE void cardAppeared(const QString& card) { cardAppeared(card.toStdString()); }
    void cardAppeared(const std::string& card);
    Q_INVOKABLE void cardDisappeared(const QString& card) { cardDisappeared(card.toStdString()); }
    void cardDisappeared(const std::string& card);
    Q_INVOKABLE void pointerLeftTheCards();
    Q_INVOKABLE void dismissHoverWell();
    Q_INVOKABLE void dismiss();
    // The drawer's close button.
    Q_INVOKABLE void closeByHand();

Q_SIGNALS:
    void openSessionIdChanged();
    void closingSessionIdChanged();
    void runsChanged();
    void settlingChanged();

private:
    void setOpen(const std::optional<std::string>& id, bool byHover);
    void close() { setOpen(std::nullopt, false); }
    bool pointerRests() const;
    bool isOpen(const std::string& card) const { return openId == card; }
    int* mountEntry(const std::string& card);
    void cancelPending();
    void setSettling(bool value);
    QString openSessionIdText() const { return openId ? QString::fromStdString(*openId) : QString(); }
    QString closingSessionIdText() const { return closingId ? QString::fromStdString(*closingId) : QString(); }

    std::optional<std::string> openId;
    std::optional<std::string> closingId;
    std::map<std::string, WellReveal::Run> revealRuns;
    bool settling = false;
    Work settleWork;
    bool openedByHover = false;
    std::optional<std::string> hoveredCard;
    Work pending;
    std::optional<std::string> handDismissed;
    std::map<std::string, int> mountCount;
    Work pendingClose;
    std::optional<QPointF> pointerAtOpen;
};

} // namespace torvel
