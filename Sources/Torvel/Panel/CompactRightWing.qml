import QtQuick
import Torvel.Card
import Torvel.Chrome
import Torvel.Panel

// Right of the notch: the quiet-hours moon, the completion glance light and the session count.
// Open: the island's buttons.
Item {
    id: wing
    objectName: "compactRightWing"

    required property NotchPanelModel model
    readonly property bool expanded: model.expanded

    implicitWidth: (expanded ? buttons.implicitWidth : row.implicitWidth) + 6

    Row {
        id: row
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        visible: !wing.expanded

        VectorSymbol {
            objectName: "quietHoursMoon"
            visible: wing.model.inQuietHours
            name: "moon.fill"
            color: Qt.rgba(1, 1, 1, 0.35)
            width: 8
            height: 8
            anchors.verticalCenter: parent.verticalCenter
            Accessible.name: wing.model.quietHoursLabel
        }
        // The glance light, glowing in its own colour.
        Item {
            visible: wing.model.glanceCompletionActive
            width: 7
            height: 7
            anchors.verticalCenter: parent.verticalCenter
            readonly property color celebrate: ChromeBridge.color("celebrate")
            CastShadow {
                cached: true
                anchors.fill: glance
                source: glance
                sourceCornerRadius: glance.radius
                color: Qt.rgba(parent.celebrate.r, parent.celebrate.g, parent.celebrate.b, 0.7)
                radius: 3
                samples: 7
            }
            Rectangle {
                id: glance
                objectName: "glanceLight"
                anchors.fill: parent
                radius: 3.5
                color: parent.celebrate
            }
        }
        Text {
            objectName: "sessionCount"
            anchors.verticalCenter: parent.verticalCenter
            text: wing.model.sessionCountText
            textFormat: Text.PlainText
            color: wing.model.countInNeedsYouTone ? ChromeBridge.color("textSecondary") : Qt.rgba(1, 1, 1, 0.9)
            font: wing.model.showToolStatus ? ChromeBridge.appFont(12, "semibold") : ChromeBridge.appFont(13, "bold")
            Accessible.name: wing.model.sessionCountSpoken
        }
    }

    Row {
        id: buttons
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        visible: wing.expanded

        // The Focus switch and its scope mark, whose tooltip says what Focus does.
        Item {
            objectName: "focusSeat"
            implicitWidth: focusRow.implicitWidth
            implicitHeight: focusRow.implicitHeight
            anchors.verticalCenter: parent.verticalCenter

            Row {
                id: focusRow
                spacing: 6
                VectorSymbol {
                    name: "scope"
                    color: ChromeBridge.color(wing.model.focusLit ? "textPrimary" : "textTertiary")
                    width: 11
                    height: 11
                    anchors.verticalCenter: parent.verticalCenter
                    Accessible.ignored: true
                }
                // The glass switch in a 54 × 24 seat, drawn at 0.8 of its size.
                Item {
                    width: 43.2
                    height: 19.2
                    anchors.verticalCenter: parent.verticalCenter
                    GlassSwitch {
                        objectName: "focusSwitch"
                        anchors.centerIn: parent
                        seat: Qt.size(54, 24)
                        reduceMotion: wing.model.reduceMotion
                        scale: 0.8
                        checked: wing.model.focusLit
                        label: wing.model.focusLabel
                        Accessible.description: wing.model.focusHint
                        // The switch flips whatever it shows; the selection decides what it shows next.
                        onToggled: {
                            wing.model.flipFocus()
                            checked = Qt.binding(() => wing.model.focusLit)
                        }
                    }
                }
            }
            HoverHandler { id: focusHover }
            PanelTooltipAnchor {
                objectName: "focusTooltip"
                anchors.fill: parent
                text: wing.model.focusHint
                maximumWidth: 220
                pointerInside: focusHover.hovered
            }
        }
        InfoButton {
            model: wing.model
            anchors.verticalCenter: parent.verticalCenter
        }
        NotchIconButton {
            objectName: "openSoundButton"
            reduceMotion: wing.model.reduceMotion
            icon: wing.model.soundSymbol
            tooltip: wing.model.soundLabel
            onClicked: wing.model.toggleSound()
        }
        NotchIconButton {
            objectName: "openSettingsButton"
            reduceMotion: wing.model.reduceMotion
            icon: "gearshape"
            tooltip: wing.model.settingsLabel
            onClicked: wing.model.openSettings()
        }
        NotchIconButton {
            objectName: "openQuitButton"
            reduceMotion: wing.model.reduceMotion
            icon: "power"
            tooltip: wing.model.quitLabel
            onClicked: wing.model.quit()
        }
    }
}
