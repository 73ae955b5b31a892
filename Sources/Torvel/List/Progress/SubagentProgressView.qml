import QtQuick
import Torvel.Card
import Torvel.List.Progress

// A session's subagent progress as tiles: under the creature a grid of the newest children and
// the gear, four to a row; in the card a strip with count badges for the children that do not fit.
Item {
    id: view

    required property SubagentProgressModel model
    property bool underCreature: true

    implicitWidth: view.underCreature ? grid.implicitWidth : strip.implicitWidth
    implicitHeight: view.underCreature ? grid.implicitHeight : 16

    Accessible.role: Accessible.StaticText
    Accessible.name: view.model.summary
    Accessible.ignored: view.underCreature

    Column {
        id: grid
        objectName: "progressGrid"
        visible: view.underCreature
        spacing: 3

        Repeater {
            model: view.model.gridRows
            // The linter of Qt 6.4 does not see a file's ids from inside a delegate; the engine does.
            // qmllint disable unqualified
            delegate: Row {
                required property var modelData
                objectName: "progressGridRow"
                spacing: 3
                Repeater {
                    model: parent.modelData
                    delegate: ProgressTile {
                        required property var modelData
                        objectName: "progressTile"
                        outcome: modelData.kind === "cog" ? "cog" : modelData.outcome
                        help: modelData.help
                    }
                }
            }
        }
    }

    Row {
        id: strip
        objectName: "progressStrip"
        visible: !view.underCreature
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3

        Repeater {
            model: view.model.strip
            // qmllint disable unqualified
            delegate: Row {
                required property var modelData
                objectName: "progressGlyph"
                spacing: 2
                anchors.verticalCenter: parent.verticalCenter
                ProgressTile {
                    help: parent.modelData.help
                    visible: parent.modelData.kind === "child" || parent.modelData.outcome !== ""
                    outcome: parent.modelData.outcome === "" ? "running" : parent.modelData.outcome
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    objectName: "progressCount"
                    visible: parent.modelData.kind === "overflow"
                    text: parent.modelData.outcome === "" ? "+" + parent.modelData.count : "" + parent.modelData.count
                    textFormat: Text.PlainText
                    font: CardParts.sizedFont(10, "medium")
                    color: CardParts.token("textSecondary")
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }

        ProgressTile {
            objectName: "progressCog"
            visible: view.model.showsCog
            outcome: "cog"
            help: view.model.cogHelp
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
