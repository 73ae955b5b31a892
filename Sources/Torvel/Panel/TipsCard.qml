import QtQuick
import Torvel.Card
import Torvel.Chrome

// The tips card: what the tabs, the Focus switch, the cards, the usage meters and the hot keys
// do, section by section, 340 points wide. Read-only. Every text, mark and colour comes from
// the model's sections; this file only lays them out.
Item {
    id: card
    objectName: "tipsCard"

    property var sections: []
    property string title: ""

    width: 340
    height: column.height + 28
    Accessible.role: Accessible.Grouping
    Accessible.name: title

    // A 16-point seat whose centre sits 4 points above the first line's baseline beside it.
    component Seat: Item {
        width: 16
        height: 16
        baselineOffset: 12
    }

    component SymbolGlyph: Item {
        id: glyph
        property string symbol: ""
        property real points: 11
        property bool heavy: false
        anchors.centerIn: parent
        width: points
        height: points
        Accessible.ignored: true
        VectorSymbol {
            anchors.fill: parent
            name: glyph.symbol
            color: ChromeBridge.color("textTertiary")
        }
        // The symbols are single-weight drawings: a heavier weight is a second pass a fraction across.
        VectorSymbol {
            visible: glyph.heavy
            anchors.fill: parent
            anchors.leftMargin: 0.35
            anchors.rightMargin: -0.35
            name: glyph.symbol
            color: ChromeBridge.color("textTertiary")
        }
    }

    component LegendItem: Row {
        id: item
        required property var entry
        objectName: "tipsLegendItem"
        property string label: entry.label
        spacing: 8
        width: parent ? parent.width : implicitWidth
        Accessible.role: Accessible.StaticText
        Accessible.name: entry.label

        Item {
            width: 16
            height: 16
            anchors.verticalCenter: parent.verticalCenter
            Accessible.ignored: true
            DoneTickMark {
                visible: item.entry.kind === "tickRest" || item.entry.kind === "tickDone"
                anchors.centerIn: parent
                phase: item.entry.kind === "tickDone" ? "done" : "rest"
            }
            SymbolGlyph {
                visible: item.entry.kind === "symbol"
                symbol: item.entry.symbol
                points: item.entry.points
                heavy: item.entry.bold
            }
            Text {
                visible: item.entry.kind === "priorityMark"
                anchors.centerIn: parent
                text: "!"
                textFormat: Text.PlainText
                color: ChromeBridge.color("textTertiary")
                font: ChromeBridge.roleFont("groupHeader")
            }
            FolderMark {
                objectName: "tipsFolderMark"
                visible: item.entry.kind === "folder"
                anchors.centerIn: parent
                width: 13.6
                height: 13.6 * 0.8125
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: item.width - 24
            text: item.entry.label
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: ChromeBridge.color("textSecondary")
            font: ChromeBridge.appFont(11, "regular")
        }
    }

    component KeyRow: Row {
        id: keyRow
        required property var entry
        objectName: "tipsKeyRow"
        property string combo: entry.combo
        property string label: entry.label
        spacing: 7
        width: parent ? parent.width : implicitWidth
        Accessible.role: Accessible.StaticText
        Accessible.name: entry.combo + " " + entry.label

        Rectangle {
            id: keycap
            width: comboText.implicitWidth + 10
            height: comboText.implicitHeight + 3
            baselineOffset: comboText.y + comboText.baselineOffset
            radius: 4
            color: ChromeBridge.color("surface")
            border.width: 1
            border.color: ChromeBridge.color("cardEdge")
            Accessible.ignored: true
            Text {
                id: comboText
                objectName: "tipsKeycapText"
                x: 5
                y: 1.5
                text: keyRow.entry.combo
                textFormat: Text.PlainText
                color: ChromeBridge.color("textSecondary")
                font: ChromeBridge.monospacedFont(10.5, "medium")
            }
        }
        Text {
            width: keyRow.width - keycap.width - keyRow.spacing
            text: keyRow.entry.label
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: ChromeBridge.color("textSecondary")
            font: ChromeBridge.appFont(11.5, "regular")
            Accessible.ignored: true
        }
    }

    Column {
        id: column
        x: 14
        y: 14
        width: parent.width - 28
        spacing: 10

        Text {
            objectName: "tipsTitle"
            text: card.title
            textFormat: Text.PlainText
            color: ChromeBridge.color("textPrimary")
            font: ChromeBridge.appFont(13, "semibold")
            Accessible.role: Accessible.Heading
        }

        Repeater {
            model: card.sections
            delegate: Column {
                id: section
                required property var modelData
                objectName: "tipsSection"
                width: parent.width
                spacing: 4

                Text {
                    objectName: "tipsSectionHeader"
                    text: section.modelData.header
                    textFormat: Text.PlainText
                    color: ChromeBridge.color("textTertiary")
                    font.family: ChromeBridge.appFont(10, "semibold").family
                    font.pixelSize: 10
                    font.weight: Font.DemiBold
                    font.letterSpacing: 0.6
                    Accessible.role: Accessible.Heading
                    Accessible.name: section.modelData.spokenHeader
                }

                Column {
                    width: parent.width
                    spacing: 3

                    // The tab grid: lamp, name at its natural width, meaning taking the rest.
                    Repeater {
                        model: section.modelData.tabs
                        delegate: Row {
                            id: tabRow
                            required property var modelData
                            objectName: "tipsTabRow"
                            property string name: modelData.name
                            property string meaning: modelData.meaning
                            property color lampColor: modelData.lamp
                            width: parent.width
                            spacing: 8
                            Accessible.role: Accessible.StaticText
                            Accessible.name: modelData.spoken

                            Seat {
                                Accessible.ignored: true
                                // The glow: the lamp's own colour, faded, around it.
                                Rectangle {
                                    anchors.centerIn: parent
                                    width: 13
                                    height: 13
                                    radius: 6.5
                                    color: Qt.rgba(tabRow.lampColor.r, tabRow.lampColor.g, tabRow.lampColor.b, 0.3)
                                }
                                Rectangle {
                                    objectName: "tipsTabLamp"
                                    anchors.centerIn: parent
                                    width: 7
                                    height: 7
                                    radius: 3.5
                                    color: tabRow.lampColor
                                }
                            }
                            Text {
                                id: tabName
                                text: tabRow.name
                                textFormat: Text.PlainText
                                color: ChromeBridge.color("textPrimary")
                                font: ChromeBridge.appFont(11.5, "medium")
                                rightPadding: 2
                                Accessible.ignored: true
                            }
                            Text {
                                width: tabRow.width - 16 - tabName.width - 2 * tabRow.spacing
                                text: tabRow.meaning
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                color: ChromeBridge.color("textSecondary")
                                font: ChromeBridge.appFont(11.5, "regular")
                                Accessible.ignored: true
                            }
                        }
                    }

                    Repeater {
                        model: section.modelData.sentences
                        delegate: Row {
                            id: sentenceRow
                            required property var modelData
                            width: parent.width
                            spacing: 8
                            Accessible.role: Accessible.StaticText
                            Accessible.name: modelData.spoken

                            Seat {
                                SymbolGlyph {
                                    symbol: sentenceRow.modelData.symbol
                                    points: sentenceRow.modelData.points
                                    heavy: sentenceRow.modelData.semibold
                                }
                            }
                            // Our own wording with its emphasis, escaped by the model.
                            Text {
                                objectName: "tipsSentence"
                                width: sentenceRow.width - 16 - sentenceRow.spacing
                                text: sentenceRow.modelData.text
                                textFormat: Text.StyledText
                                wrapMode: Text.Wrap
                                lineHeightMode: Text.FixedHeight
                                lineHeight: font.pixelSize * 1.2 + 1
                                font: ChromeBridge.appFont(11.5, "regular")
                                Accessible.ignored: true
                            }
                        }
                    }

                    // The legend: the tick lines, then two columns.
                    Column {
                        visible: section.modelData.legend.present
                        width: parent.width
                        topPadding: 4
                        spacing: 4
                        Repeater {
                            model: section.modelData.legend.ticks
                            delegate: LegendItem {
                                required property var modelData
                                entry: modelData
                            }
                        }
                        Row {
                            width: parent.width
                            spacing: 12
                            Repeater {
                                model: [section.modelData.legend.left, section.modelData.legend.right]
                                delegate: Column {
                                    id: legendColumn
                                    required property var modelData
                                    width: (parent.width - 12) / 2
                                    spacing: 4
                                    Repeater {
                                        model: legendColumn.modelData
                                        delegate: LegendItem {
                                            required property var modelData
                                            entry: modelData
                                        }
                                    }
                                }
                            }
                        }
                    }

                    // The hot keys, read across two columns.
                    Row {
                        visible: section.modelData.shortcuts.present
                        width: parent.width
                        spacing: 16
                        Repeater {
                            model: [section.modelData.shortcuts.left, section.modelData.shortcuts.right]
                            delegate: Column {
                                id: keyColumn
                                required property var modelData
                                objectName: "tipsKeyColumn"
                                width: (parent.width - 16) / 2
                                spacing: 5
                                Repeater {
                                    model: keyColumn.modelData
                                    delegate: KeyRow {
                                        required property var modelData
                                        entry: modelData
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
