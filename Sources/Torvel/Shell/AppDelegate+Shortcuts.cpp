/*
 * Turns the hot-key settings into live bindings and runs the action behind each one. Setup builds
 * one list and feeds it to two listeners: the hot-key manager, and a monitor for key presses in
 * the app's own windows. Both end in executeShortcut, which changes the store or hands a session
 * to the jump presenter. The arrange-undo key has a monitor of its own that setup and teardown
 * leave alone. The callbacks hold the delegate through a QPointer, so one that runs after its
 * destruction does nothing.
 */
#include "Torvel/Shell/AppDelegate.h"

#include "Torvel/HotKeys/ShortcutBinding.h"
#include "Torvel/Store/Cards/CardIdSets.h"
#include "Torvel/Store/Completion/Completions.h"
#include "Torvel/Store/StoreCore.h"

#include <QKeyEvent>
#include <QMetaObject>
#include <QPointer>

#include <set>

namespace torvel {

void AppDelegate::setupGlobalShortcut() {
    // Starting from nothing lets this be called again after a settings change. It also means that
    // the early return below, taken when no action is switched on, leaves no earlier binding live.
    teardownGlobalShortcut();

    std::vector<Binding> entries;
    std::set<std::string> signatures;
    for (const ShortcutAction action : ShortcutActions::allCases) {
        if (!ShortcutActions::isEnabledByItsOwnSwitch(action)) continue;
        const ShortcutBinding binding = ShortcutActions::binding(action);
        // A key bound twice belongs to the action listed first.
        const std::string signature = std::to_string(binding.keyCode) + "-" + std::to_string(binding.modifiers);
        // The dash keeps the two numbers apart: key 1 with modifiers 23 gives "1-23" and key 12
        // with modifiers 3 gives "12-3", where plain joining would give "123" for both.
        if (!signatures.insert(signature).second) continue;
        entries.push_back(Binding{binding.keyCode, binding.modifiers, action});
    }
    if (entries.empty()) return;

    QPointer<AppDelegate> weakDelegate(this);
    for (const Binding& entry : entries) {
        const ShortcutAction action = entry.action;
        // The manager logs a refusal itself; the local monitor below still catches the key while
        // one of the app's windows has the keyboard.
        hotKeyManager->registerHotKey(entry.keyCode, entry.modifiers, [weakDelegate, action] {
            if (weakDelegate) weakDelegate->executeShortcut(action);
        });
    }
    bindings = entries;

    localShortcutMonitor = std::make_unique<KeyDownMonitor>([weakDelegate, entries](const QKeyEvent& event, QWindow*) {
        const std::optional<KeyDownMonitor::SystemKey> key = KeyDownMonitor::systemKey(event);
        if (!key) return false;
        // The match below is exact, so bits outside the mask are dropped first; one stray bit
        // would otherwise defeat it. The binding's own modifiers are not masked, so they must hold
        // no bit outside the mask to match here.
        const std::uint32_t modifiers = key->modifierFlags & ShortcutBinding::deviceIndependentMask;
        for (const Binding& entry : entries) {
            if (entry.keyCode != key->keyCode || entry.modifiers != modifiers) continue;
            const ShortcutAction action = entry.action;
            // A key press never waits for the action it starts.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [weakDelegate, action] {
                    if (weakDelegate) weakDelegate->executeShortcut(action);
                },
                Qt::QueuedConnection);
            return true;
        }
        return false;
    });
}

void AppDelegate::teardownGlobalShortcut() {
    hotKeyManager->unregisterAll();
    localShortcutMonitor.reset();
    bindings.clear();
}

void AppDelegate::executeShortcut(ShortcutAction action) {
    const auto jumpTo = [this](const std::optional<std::string>& sessionId) {
        // No id, or an id whose session has left the map, makes the shortcut do nothing.
        if (!sessionId) return;
        const auto found = plainStore().sessionMap().find(*sessionId);
        if (found == plainStore().sessionMap().end()) return;
        // The presenter shows and sounds a failure itself; a copy, as the jump may change the cards.
        const SessionSnapshot session = found->second;
        outside.jumpPresenter.jump(session, *sessionId, *store);
    };

    switch (action) {
    case ShortcutAction::togglePanel:
        // The views animate the change with the close or open curve.
        if (plainStore().surface() != IslandSurface::collapsed()) {
            plainStore().setSurface(IslandSurface::collapsed());
            return;
        }
        plainStore().setSurface(IslandSurface::sessionList());
        plainStore().completions().cancelCompletionQueue();
        // An active session is kept. Without one, the first in the map's own order is taken, and
        // the empty check keeps begin() from being dereferenced on an empty map.
        if (!plainStore().activeSessionId() && !plainStore().sessionMap().empty()) {
            plainStore().setActiveSessionId(plainStore().sessionMap().begin()->first);
        }
        return;
    case ShortcutAction::approve:
        plainStore().approvePermission(false, std::nullopt);
        return;
    case ShortcutAction::approveAlways:
        plainStore().approvePermission(true, std::nullopt);
        return;
    case ShortcutAction::deny:
        plainStore().denyPermission(std::nullopt);
        return;
    case ShortcutAction::skipQuestion:
        plainStore().skipQuestion(std::nullopt);
        return;
    case ShortcutAction::jumpToTerminal:
        jumpTo(plainStore().activeSessionId());
        return;
    case ShortcutAction::jumpToNextNeedsYou:
        jumpTo(plainStore().cardIdSets().nextNeedsYouSessionId());
        return;
    }
}

void AppDelegate::installArrangeUndoKeyMonitor() {
    // A second call keeps the monitor already installed.
    if (arrangeUndoKeyMonitor) return;
    QPointer<AppDelegate> weakDelegate(this);
    arrangeUndoKeyMonitor = std::make_unique<KeyDownMonitor>([weakDelegate](const QKeyEvent& event, QWindow* window) {
        if (!weakDelegate) return false;
        // The panel controller is looked up on each call, so the monitor can be installed before
        // the panel exists; until then no window counts as a panel window.
        const std::function<bool(const QWindow*)> isPanelWindow = [weakDelegate](const QWindow* candidate) {
            return weakDelegate && weakDelegate->panelController &&
                   weakDelegate->panelController->isPanelWindow(candidate);
        };
        StoreCore& store = weakDelegate->plainStore();
        return weakDelegate->outside.arrangeUndoKey.handle(event, window, isPanelWindow, store.cards(), store.archiveUndo());
    });
}

} // namespace torvel
