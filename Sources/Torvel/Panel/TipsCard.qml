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
                required property var modelData
                objectName: "tipsSection"
                width: column.width
                spacing: 4

                Text {
                    text: modelData.header
                    textFormat: Text.PlainText
                    color: ChromeBridge.color("textTertiary")
                    font.family: ChromeBridge.appFont(10, "semibold").family
                    font.pixelSize: 10
                    font.weight: Font.DemiBold
                    font.letterSpacing: 0.6
                    Accessible.role: Accessible.Heading
                    Accessible.name: modelData.spokenHeader
                }
                Flow {
                    visible: modelData.tabs.length > 0
                    width: parent.width
                    spacing: 6
                    Repeater {
                        model: modelData.tabs
                        delegate: Text {
                            required property string modelData
                            text: modelData
                            textFormat: Text.PlainText
                            color: ChromeBridge.color("textSecondary")
                            font: ChromeBridge.appFont(11, "medium")
                        }
                    }
                }
                Repeater {
                    model: modelData.sentences
                    // Our own wording with its emphasis, escaped by the model.
                    delegate: Text {
                        required property string modelData
                        objectName: "tipsSentence"
                        width: column.width
                        text: modelData
                        textFormat: Text.StyledText
                        wrapMode: Text.Wrap
                        color: ChromeBridge.color("textSecondary")
                        font: ChromeBridge.appFont(11, "regular")
                    }
                }
                Repeater {
                    model: modelData.legend
                    delegate: Text {
                        required property string modelData
                        text: "· " + modelData
                        textFormat: Text.PlainText
                        color: ChromeBridge.color("textSecondary")
                        font: ChromeBridge.appFont(10.5, "regular")
                    }
                }
                Repeater {
                    model: modelData.shortcuts
                    delegate: Row {
                        required property var modelData
                        spacing: 8
                        Text {
                            text: modelData.combo
                            textFormat: Text.PlainText
                            color: ChromeBridge.color("textPrimary")
                            font: ChromeBridge.appFont(11, "semibold")
                        }
                        Text {
                            text: modelData.label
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
