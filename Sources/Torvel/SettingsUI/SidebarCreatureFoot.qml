import QtQuick
import QtQuick.Controls

// The small mascot at the sidebar's foot: a click opens the island-mascot choice.
Item {
    id: foot

    property string hint
    signal chosen()

    objectName: "sidebarCreatureFoot"
    width: 21
    height: 21

    Accessible.role: Accessible.Button
    Accessible.name: foot.hint
    Accessible.onPressAction: foot.chosen()

    // Until the mascot view exists: Claude Code's lettered tile.
    Rectangle {
        anchors.fill: parent
        radius: 5
        opacity: 0.7
        color: "#d97757"

        Text {
            anchors.centerIn: parent
            text: "C"
            textFormat: Text.PlainText
            font.pixelSize: 13
            font.bold: true
            color: "white"
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: foot.chosen()
    }

    ToolTip.visible: area.containsMouse && foot.hint.length > 0
    ToolTip.text: foot.hint
}
