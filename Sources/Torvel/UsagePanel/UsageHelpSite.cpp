/*
 * Feeds each view callback as an event through `send`, which replaces the state and passes the
 * outcome on. With a coordinator, opening and closing are reported there and pointer hover is
 * ignored; without one, the site's own tooltip centre times the hover.
 */
#include "Torvel/UsagePanel/UsageHelpSite.h"

namespace torvel {

UsageHelpSite::UsageHelpSite(QObject* parent) : QObject(parent) {
    // The hover delay runs out without an event passing through `send`, so `presents` has to be
    // announced from here as well.
    QObject::connect(&ownCenter, &PanelTooltipCenter::currentChanged, this, &UsageHelpSite::presentsChanged);
}

UsageHelpSite::~UsageHelpSite() {
    // The coordinator pointer is null if it was destroyed first.
    if (coordinator) coordinator->release(siteID);
}

void UsageHelpSite::setInteraction(UsageInteractionCoordinator* interaction) {
    if (interaction == coordinator) return;
    // Drops the previous coordinator's connection, or its resets would still reach this site.
    QObject::disconnect(resetConnection);
    coordinator = interaction;
    if (coordinator) {
        resetConnection = QObject::connect(coordinator, &UsageInteractionCoordinator::resetIDChanged, this, [this] {
            Q_EMIT focusCleared();
            send(UsageHelpState::Event::reset());
        });
    }
    Q_EMIT interactionChanged();
    Q_EMIT presentsChanged();
}

void UsageHelpSite::setHelp(const QString& help) {
    if (help == helpText) return;
    helpText = help;
    Q_EMIT helpChanged();
    // Hands the new text to the tooltip centre, which otherwise keeps what the last hover call
    // gave it.
    synchronizeHover();
}

void UsageHelpSite::setAnchor(QQuickItem* anchor) {
    if (anchor == anchorItem) return;
    anchorItem = anchor;
    Q_EMIT anchorChanged();
}

bool UsageHelpSite::presents() const {
    const bool delayElapsed = ownCenter.current().has_value() && ownCenter.hoveredSite() == siteID;
    return current.presents(coordinator != nullptr, delayElapsed);
}

void UsageHelpSite::clicked() { send(UsageHelpState::Event::togglePin()); }

void UsageHelpSite::hovered(bool entered) {
    if (!coordinator) send(UsageHelpState::Event::hover(entered));
}

void UsageHelpSite::focusMoved(bool ownFocus) {
    if (ownFocus) {
        if (!coordinator) send(UsageHelpState::Event::focus(true));
        return;
    }
    // An open popover keeps its focus flag while focus passes into it.
    if (!current.isOpen()) send(UsageHelpState::Event::focus(false));
}

void UsageHelpSite::dismiss(bool returnFocus, bool holdsFocus) {
    // Each event takes the full path through `send`, so the coordinator and the hover follow every
    // step.
    for (const UsageHelpState::Event& event : UsageHelpState::dismissal(coordinator != nullptr, returnFocus, holdsFocus)) {
        send(event);
    }
}

void UsageHelpSite::reset() { send(UsageHelpState::Event::reset()); }

void UsageHelpSite::leaveScreen() {
    send(UsageHelpState::Event::reset());
    // `release` ignores an owner that is no longer open, so this does no harm if the reset already
    // closed it.
    if (coordinator) coordinator->release(siteID);
}

void UsageHelpSite::send(const UsageHelpState::Event& event) {
    // Taken before the state changes, so that the signal at the end fires only on a real
    // difference.
    const bool before = presents();
    const UsageHelpState::Outcome outcome = UsageHelpState::send(current, event, coordinator != nullptr);
    current = outcome.state;
    if (outcome.coordinatorOpen && coordinator) coordinator->synchronize(siteID, *outcome.coordinatorOpen);
    if (outcome.resynchronizesHover) synchronizeHover();
    if (presents() != before) Q_EMIT presentsChanged();
}

void UsageHelpSite::synchronizeHover() {
    if (coordinator) return;
    // Stays empty while there is no anchor or the anchor is in no window.
    QRectF frame;
    if (anchorItem && anchorItem->window()) {
        frame = anchorItem->mapRectToScene(QRectF(0, 0, anchorItem->width(), anchorItem->height()));
    }
    ownCenter.hover(siteID, helpText.toStdString(), frame, current.isHoverOnly());
}

} // namespace torvel
