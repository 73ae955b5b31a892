pragma ComponentBehavior: Bound
import QtQuick
import Torvel.Card.Painting
import Torvel.Chrome
import Torvel.SettingsUI
import Torvel.Creatures

// The sample card at the top of the Cards page: one Claude Code session in my-project, Working on
// Opus for three minutes, drawn with the card's own colours and fonts. It follows the text size,
// the reply lines, the box behind mascots and the subagent box, each change eased over
// `animationMilliseconds` (0: at once).
Rectangle {
    id: preview
    required property CardsPageModel model
    property int fontSize: 11
    property int lineLimit: 1
    property bool showSubagentsBox: true
    property bool stageNiche: true
    property int animationMilliseconds: 250

    objectName: "appearancePreview"
    implicitHeight: card.implicitHeight + 12

    // The card's height eases from the window's first frame on: the layout that frame makes of
    // the card's text takes its height at once, so the rows under it stand still as the page opens.
    property bool easesHeight: false
    Connections {
        target: preview.Window.window
        enabled: !preview.easesHeight
        function onAfterAnimating() { preview.easesHeight = true }
    }
    radius: 14
    color: "black"

    // The reply and tool lines' size eases to the chosen one.
    property real shownFontSize: fontSize
    Behavior on shownFontSize {
        enabled: preview.animationMilliseconds > 0
        NumberAnimation { duration: preview.animationMilliseconds; easing.type: Easing.InOutQuad }
    }

    Rectangle {
        id: card
        x: 6
        y: 6
        width: preview.width - 12
        implicitHeight: Math.max(creature.implicitHeight, lane.implicitHeight) + 16
        height: implicitHeight
        radius: 12
        color: ChromeBridge.color("cardFace")
        border.width: 1
        border.color: ChromeBridge.color("cardEdge")

        Behavior on implicitHeight {
            enabled: preview.animationMilliseconds > 0 && preview.easesHeight
            NumberAnimation { duration: preview.animationMilliseconds; easing.type: Easing.InOutQuad }
        }

        Column {
            id: creature
            objectName: "previewCreature"
            x: 13
            anchors.verticalCenter: parent.verticalCenter
            width: 64
            spacing: 4

            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 56
                height: 50

                Rectangle {
                    objectName: "previewStageNiche"
                    anchors.fill: parent
                    radius: 10
                    color: ChromeBridge.color("wellFill")
                    opacity: preview.stageNiche ? 1 : 0
                    visible: opacity > 0
                    Behavior on opacity {
                        enabled: preview.animationMilliseconds > 0
                        NumberAnimation { duration: preview.animationMilliseconds; easing.type: Easing.InOutQuad }
                    }
                }
                Rectangle {
                    width: 40
                    height: 12
                    radius: 6
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 3
                    gradient: Gradient {
                        orientation: Gradient.Vertical
                        GradientStop { position: 0; color: "transparent" }
                        GradientStop {
                            position: 0.5
                            color: Qt.rgba(ChromeBridge.color("footLight").r, ChromeBridge.color("footLight").g,
                                           ChromeBridge.color("footLight").b, 0.16)
                        }
                        GradientStop { position: 1; color: "transparent" }
                    }
                }
                // Claude Code's creature at work, as on a card.
                MascotView {
                    objectName: "previewCreatureMascot"
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 4
                    source: "claude"
                    status: "processing"
                    size: 42
                }
            }
            Loader {
                objectName: "previewSubagentGrid"
                anchors.horizontalCenter: parent.horizontalCenter
                active: preview.showSubagentsBox && preview.model.sampleProgress !== null
                visible: active
                Component.onCompleted: setSource("qrc:/qt/qml/Torvel/List/Progress/SubagentProgressView.qml",
                                                 { model: preview.model.sampleProgress, underCreature: true })
            }
        }

        Column {
            id: lane
            objectName: "previewLane"
            anchors.left: creature.right
            anchors.leftMargin: 12
            anchors.right: parent.right
            anchors.rightMargin: 13 + 34
            y: 8
            spacing: 3

            Row {
                id: identity
                width: lane.width
                spacing: 7

                VectorSymbol {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 12
                    height: 12
                    name: "chevron.down"
                    color: ChromeBridge.color("working")
                }
                Text {
                    id: project
                    objectName: "previewProject"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, identity.width - stateWord.width - meta.width - 12 - 7 * 3 - 8)
                    text: "my-project"
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: ChromeBridge.roleFont("cardTitle")
                    color: ChromeBridge.color("textPrimary")
                }
                Text {
                    id: stateWord
                    objectName: "previewStateWord"
                    anchors.verticalCenter: parent.verticalCenter
                    text: preview.model.text("chip_working", Qt.uiLanguage)
                    textFormat: Text.PlainText
                    font: ChromeBridge.roleFont("groupHeader")
                    color: ChromeBridge.color("working")
                }
                Item {
                    width: Math.max(8, identity.width - 12 - project.width - stateWord.width - meta.width - 7 * 4)
                    height: 1
                }
                Row {
                    id: meta
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    Text {
                        objectName: "previewModelTag"
                        text: preview.model.sampleModelTag
                        textFormat: Text.PlainText
                        font: ChromeBridge.roleFont("chip")
                        color: preview.model.sampleModelColor
                    }
                    Text {
                        objectName: "previewAge"
                        text: preview.model.sampleAge
                        textFormat: Text.PlainText
                        font: ChromeBridge.roleFont("chip")
                        color: ChromeBridge.color("textSecondary")
                    }
                }
            }

            Column {
                x: 4
                width: lane.width - 4 - 92 + 34
                spacing: 3

                Row {
                    width: parent.width
                    spacing: 4
                    Text {
                        id: mark
                        text: ">"
                        font.pixelSize: preview.shownFontSize
                        font.bold: true
                        font.family: "monospace"
                        color: ChromeBridge.color("textTertiary")
                    }
                    Text {
                        objectName: "previewReply"
                        width: parent.width - mark.width - 4
                        text: "Find why sessions expire early and fix the token refresh path in the authentication module."
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: preview.lineLimit >= 1 ? preview.lineLimit : 10000
                        elide: Text.ElideRight
                        font.pixelSize: preview.shownFontSize
                        color: ChromeBridge.color("textTertiary")
                    }
                }
                Text {
                    objectName: "previewToolLine"
                    width: parent.width
                    text: "Edit src/auth.ts"
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: preview.shownFontSize
                    color: ChromeBridge.color("textSecondary")
                }
            }

            Loader {
                objectName: "previewSubagentWords"
                active: preview.showSubagentsBox && preview.model.sampleProgress !== null
                visible: active
                Component.onCompleted: setSource("qrc:/qt/qml/Torvel/List/Progress/SubagentProgressWords.qml",
                                                 { model: preview.model.sampleProgress })
            }
        }

        Row {
            anchors.right: parent.right
            anchors.rightMargin: 34
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 4
            height: 20
            spacing: 6
            Accessible.ignored: true

            Repeater {
                model: ["alarm", "!", "archivebox", "pin"]
                delegate: Item {
                    id: seat
                    required property string modelData
                    width: 16
                    height: 16
                    anchors.verticalCenter: parent.verticalCenter
                    VectorSymbol {
                        visible: seat.modelData !== "!"
                        anchors.centerIn: parent
                        width: seat.modelData === "pin" ? 9 : 10
                        height: width
                        name: seat.modelData === "!" ? "" : seat.modelData
                        color: ChromeBridge.color("textTertiary")
                    }
                    Text {
                        visible: seat.modelData === "!"
                        anchors.centerIn: parent
                        text: "!"
                        font: ChromeBridge.roleFont("groupHeader")
                        color: ChromeBridge.color("textTertiary")
                    }
                }
            }
        }

        Item {
            anchors.bottom: parent.bottom
            anchors.right: parent.right
            anchors.bottomMargin: 2
            anchors.rightMargin: 4
            width: 22
            height: 20
            Accessible.ignored: true
            FolderMark {
                objectName: "previewFolderMark"
                anchors.centerIn: parent
                width: 13.6
                height: 13.6 * 0.8125
            }
        }

        Item {
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.topMargin: 2
            anchors.rightMargin: 4
            width: 22
            height: 20
            Accessible.ignored: true
            VectorSymbol {
                anchors.centerIn: parent
                width: 15
                height: 15
                name: "checkmark.circle.fill"
                color: ChromeBridge.color("done")
            }
        }
    }
}
