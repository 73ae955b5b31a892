#include "Torvel/HotKeys/ArrangeUndoKey.h"

#include "Torvel/Shell/StandInLog.h"

namespace torvel {

ArrangeUndoKey ArrangeUndoKey::standIn() {
    ArrangeUndoKey key;
    key.handle = [](const QKeyEvent&, const QWindow*, const std::function<bool(const QWindow*)>&, AppState&) {
        logStandInOnce("arrange-undo key");
        return false;
    };
    return key;
}

} // namespace torvel
