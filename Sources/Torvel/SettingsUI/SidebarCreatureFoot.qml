import QtQuick
import QtQuick.Controls
import Torvel.Creatures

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

    // The creature the registry gives Claude Code, at work.
    MascotView {
        objectName: "sidebarCreature"
        anchors.centerIn: parent
        source: "claude"
        status: "processing"
        size: 21
        opacity: 0.7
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
