import QtQuick
import Torvel.Card
import Torvel.Chrome

// The tips card: what the tabs, the Focus switch, the cards, the usage meters and the hot keys
// do, section by section, 340 points wide. Read-only.
Item {
    id: card
    objectName: "tipsCard"

    property var sections: []
    property string title: ""

    width: 340
    height: column.height + 28
    Accessible.role: Accessible.Grouping
    Accessible.name: title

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
                Flow {
                    visible: section.modelData.tabs.length > 0
                    width: parent.width
                    spacing: 6
                    Repeater {
                        model: section.modelData.tabs
                        delegate: Text {
                            id: tab
                            required property string modelData
                            text: tab.modelData
                            textFormat: Text.PlainText
                            color: ChromeBridge.color("textSecondary")
                            font: ChromeBridge.appFont(11, "medium")
                        }
                    }
                }
                Repeater {
                    model: section.modelData.sentences
                    // Our own wording with its emphasis, escaped by the model.
                    delegate: Text {
                        id: sentence
                        required property string modelData
                        objectName: "tipsSentence"
                        width: parent.width
                        text: sentence.modelData
                        textFormat: Text.StyledText
                        wrapMode: Text.Wrap
                        color: ChromeBridge.color("textSecondary")
                        font: ChromeBridge.appFont(11, "regular")
                    }
                }
                Repeater {
                    model: section.modelData.legend
                    delegate: Text {
                        id: entry
                        required property string modelData
                        text: "· " + entry.modelData
                        textFormat: Text.PlainText
                        color: ChromeBridge.color("textSecondary")
                        font: ChromeBridge.appFont(10.5, "regular")
                    }
                }
                Repeater {
                    model: section.modelData.shortcuts
                    delegate: Row {
                        id: key
                        required property var modelData
                        spacing: 8
                        Text {
                            text: key.modelData.combo
                            textFormat: Text.PlainText
                            color: ChromeBridge.color("textPrimary")
                            font: ChromeBridge.appFont(11, "semibold")
                        }
                        Text {
                            text: key.modelData.label
                            textFormat: Text.PlainText
                            color: ChromeBridge.color("textSecondary")
                            font: ChromeBridge.appFont(11, "regular")
                        }
                    }
                }
            }
        }
    }
}
