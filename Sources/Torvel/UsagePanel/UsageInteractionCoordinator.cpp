/*
 * Tracks which owners have a usage popover open and reports openings and closings through the
 * current link. `synchronize` adds an owner or releases it, and `releaseAll` closes everyone and
 * renews the token that help sites listen to for their reset.
 */
#include "Torvel/UsagePanel/UsageInteractionCoordinator.h"

#include "Torvel/Store/Popovers/Popovers.h"

namespace torvel {

UsageInteractionCoordinator::UsageInteractionCoordinator(QObject* parent) : QObject(parent) {}

void UsageInteractionCoordinator::connect(Popovers& popovers, QObject& store) {
    // Once the store is destroyed, both callbacks do nothing and `popovers` is no longer touched.
    QPointer<QObject> guarded(&store);
    connect(Link{&store,
                 [guarded, &popovers](const PanelPopover& popover) {
                     if (guarded) popovers.panelPopoverDidOpen(popover);
                 },
                 [guarded, &popovers](const PanelPopover& popover) {
                     if (guarded) popovers.panelPopoverDidClose(popover, false, false);
                 }});
}

void UsageInteractionCoordinator::connect(Link next) {
    if (link.store && link.store == next.store) return;
    // Must come before the new link is stored, so the closings reach the store that was told of
    // the openings.
    releaseAll();
    link = std::move(next);
}

void UsageInteractionCoordinator::synchronize(const UUID& owner, bool open) {
    if (!open) {
        release(owner);
        return;
    }
    // A repeated open adds no second entry but is reported again.
    openOwners.insert(owner);
    if (link.store && link.didOpen) link.didOpen(PanelPopover::usage(owner));
}

void UsageInteractionCoordinator::release(const UUID& owner) {
    // Only an owner still in the set is reported, so releasing twice gives one closing.
    if (openOwners.erase(owner) == 0) return;
    reportClosed(owner);
}

void UsageInteractionCoordinator::releaseAll() {
    // Works on a copy, because a callback may release owners and change the set during the loop.
    const std::set<UUID> snapshot = openOwners;
    for (const UUID& owner : snapshot) reportClosed(owner);
    openOwners.clear();
    // The token changes even when nothing was open.
    resetToken = UUID::random();
    Q_EMIT resetIDChanged();
}

void UsageInteractionCoordinator::reportClosed(const UUID& owner) const {
    if (link.store && link.didClose) link.didClose(PanelPopover::usage(owner));
}

QString UsageInteractionCoordinator::newOwner() const { return QString::fromStdString(UUID::random().uuidString()); }

void UsageInteractionCoordinator::synchronize(const QString& owner, bool open) {
    // Text that doesn't parse as a UUID is ignored.
    if (const std::optional<UUID> id = UUID::fromString(owner.toStdString())) synchronize(*id, open);
}

void UsageInteractionCoordinator::release(const QString& owner) {
    if (const std::optional<UUID> id = UUID::fromString(owner.toStdString())) release(*id);
}

} // namespace torvel
