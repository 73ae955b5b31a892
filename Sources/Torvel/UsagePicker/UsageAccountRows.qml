pragma ComponentBehavior: Bound
import QtQuick
import Torvel.Chrome
import Torvel.UsagePicker

// One account's rows in the Usage settings: a row per window with a reading, or the note on why
// there is none; the token counts while they were counted; the notes on the reading's age, the
// sign-in and the usage checks.
//   values: UsageAccountRowsValues::make of the account.
Column {
    id: rows
    objectName: "usageAccountRows"

    property var values: ({})
    readonly property color caption: Qt.rgba(system.windowText.r, system.windowText.g, system.windowText.b, 0.62)

    spacing: 6

    SystemPalette {
        id: system
        colorGroup: SystemPalette.Active
    }

    Repeater {
        model: rows.values.windows ?? []

        delegate: UsageWindowRow {
            required property var modelData
            width: rows.width
            value: modelData
        }
    }

    Text {
        objectName: "usageLimitsAbsent"
        visible: text.length > 0
        width: rows.width
        text: rows.values.limitsAbsent ?? ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 11
        color: rows.caption
    }

    Repeater {
        model: rows.values.tokens ?? []

        delegate: Item {
            id: token
            required property var modelData
            objectName: "usageTokenRow"
            width: rows.width
            implicitHeight: Math.max(titles.implicitHeight, figure.implicitHeight)
            height: implicitHeight

            Column {
                id: titles
                width: parent.width - figure.implicitWidth - 12
                spacing: 1

                Text {
                    objectName: "usageTokenTitle"
                    width: parent.width
                    text: token.modelData.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 13
                    color: system.windowText
                }

                Text {
                    width: parent.width
                    text: token.modelData.subtitle
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 11
                    color: rows.caption
                }
            }

            Text {
                id: figure
                objectName: "usageTokenValue"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: token.modelData.value
                textFormat: Text.PlainText
                font: ChromeBridge.monospacedFont(12, "regular")
                color: Qt.rgba(system.windowText.r, system.windowText.g, system.windowText.b, 0.75)
            }
        }
    }

    Repeater {
        model: rows.values.notes ?? []

        delegate: Text {
            required property string modelData
            objectName: "usageAccountNote"
            width: rows.width
            text: modelData
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 11
            color: rows.caption
        }
    }
}
