import QtQuick
import Torvel.Chrome
import Torvel.Creatures
import Torvel.Panel

// The island with nothing to report: a dimmed mascot and, under the pointer, why the panel is idle
// and the sound, settings and quit buttons.
Item {
    id: bar
    objectName: "idleIndicatorBar"

    required property NotchPanelModel model
    property bool mascotAnimatesWhilePanelHidden: false
    readonly property bool hovered: model.gate.idleHovered

    height: model.notchHeight

    MascotView {
        objectName: "idleMascot"
        x: 6
        anchors.verticalCenter: parent.verticalCenter
        source: "claude"
        status: "idle"
        size: bar.model.mascotSize
        animatesWhilePanelHidden: bar.mascotAnimatesWhilePanelHidden
        opacity: bar.hovered ? 0.9 : 0.5
        Behavior on opacity { NumberAnimation { duration: ChromeBridge.curveDurationMs("micro"); easing.type: Easing.OutQuad } }
    }

    Row {
        id: controls
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        opacity: bar.hovered ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: ChromeBridge.curveDurationMs("micro"); easing.type: Easing.OutQuad } }

        Text {
            objectName: "idleReasonWord"
            anchors.verticalCenter: parent.verticalCenter
            text: bar.model.idleWord
            textFormat: Text.PlainText
            color: ChromeBridge.color("textSecondary")
            font: ChromeBridge.appFont(11, "medium")
            Accessible.name: bar.model.idleTooltip

            HoverHandler { id: reasonHover }
            PanelTooltipAnchor {
                objectName: "idleReasonTooltip"
                anchors.fill: parent
                text: bar.model.idleTooltip
                pointerInside: reasonHover.hovered
            }
        }
        Row {
            spacing: 4
            anchors.verticalCenter: parent.verticalCenter
            NotchIconButton {
                objectName: "idleSoundButton"
                reduceMotion: bar.model.reduceMotion
                icon: bar.model.soundSymbol
                tooltip: bar.model.soundLabel
                onClicked: bar.model.toggleSound()
            }
            NotchIconButton {
                objectName: "idleSettingsButton"
                reduceMotion: bar.model.reduceMotion
                icon: "gearshape"
                tooltip: bar.model.settingsLabel
                onClicked: bar.model.openSettings()
            }
            NotchIconButton {
                objectName: "idleQuitButton"
                reduceMotion: bar.model.reduceMotion
                icon: "power"
                tooltip: bar.model.quitLabel
                onClicked: bar.model.quit()
            }
        }
    }
}
