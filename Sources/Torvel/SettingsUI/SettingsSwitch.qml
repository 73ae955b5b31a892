import QtQuick
import QtQuick.Controls

// The settings window's switch. One that cannot act (its row has nothing behind it here, or its
// work is under way) is drawn faded and takes no keyboard focus, so it never looks live.
Switch {
    id: control

    focusPolicy: control.enabled ? Qt.StrongFocus : Qt.NoFocus
    opacity: control.enabled ? 1 : 0.4
}
