/*
 * Decides whether a Control-Z press undoes the last archive. The handler gathers facts about the
 * key, window, focus and list, lets ArrangeUndoKeyRule judge them, logs the verdict, and calls the
 * undo only when the rule accepts.
 */
#include "Torvel/HotKeys/ArrangeUndoKey.h"

#include "Torvel/Panel/Window/KeyablePanel.h"
#include "Torvel/Store/Cards/ArchiveUndo.h"
#include "Torvel/Store/StoreCards.h"
#include "TorvelCore/Log/Log.h"
#include "TorvelCore/Organization/Drops/ArrangeUndoKeyRule.h"

#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace torvel {
namespace {

const Log& keyLog() {
    static const Log log("ArrangeUndoKey");
    return log;
}

// Matches by class name, covering types derived from the two text items. No window, a window that
// is not a QQuickWindow or no focused item counts as no text focus.
bool textHasFocus(const QWindow* window) {
    const auto* quick = qobject_cast<const QQuickWindow*>(window);
    const QQuickItem* focus = quick ? quick->activeFocusItem() : nullptr;
    return focus && (focus->inherits("QQuickTextInput") || focus->inherits("QQuickTextEdit"));
}

} // namespace

ArrangeUndoKey ArrangeUndoKey::make() {
    ArrangeUndoKey key;
    key.handle = [](const QKeyEvent& event, const QWindow* target,
                    const std::function<bool(const QWindow*)>& isPanelWindow, const StoreCards& cards,
                    ArchiveUndo& archiveUndo) {
        if (event.type() != QEvent::KeyPress || event.key() != Qt::Key_Z) return false;
        // Drops other modifier bits such as the keypad's, so they cannot spoil the exact
        // comparison below. Control with Shift passes the Control test but makes chord false, so
        // it is still logged; Z without Control returns unlogged.
        const Qt::KeyboardModifiers held =
            event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (!(held & Qt::ControlModifier)) return false;
        ArrangeUndoKeyRule::Facts facts;
        facts.chord = held == Qt::ControlModifier;
        facts.panel = target && isPanelWindow(target);
        facts.text = textHasFocus(target);
        const auto* panel = qobject_cast<const KeyablePanel*>(target);
        facts.hidden = panel && panel->hiddenByRule();
        facts.list = cards.surface().kind() == IslandSurface::Kind::sessionList;
        facts.autoRepeat = event.isAutoRepeat();
        facts.receipt = archiveUndo.archiveUndoReceipt().has_value();
        const bool handled = ArrangeUndoKeyRule::handled(facts);
        keyLog().info(ArrangeUndoKeyRule::logLine(facts, handled));
        if (handled) archiveUndo.undoLastArchive();
        return handled;
    };
    return key;
}

} // namespace torvel
