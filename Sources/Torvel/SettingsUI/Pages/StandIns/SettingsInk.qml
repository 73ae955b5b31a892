pragma Singleton
import QtQuick

// Stand-in for the settings window's inks until its shell is here.
QtObject {
    readonly property color caption: Qt.rgba(0.45, 0.45, 0.47, 1)
}
