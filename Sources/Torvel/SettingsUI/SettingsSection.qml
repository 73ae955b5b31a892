import QtQuick

// One section of a settings form: a text header over a framed group of rows, and an optional footnote.
Column {
    id: section

    property string title
    property string footnote
    default property alias rows: box.data

    spacing: 6

    Text {
        objectName: "settingsSectionTitle"
        visible: section.title.length > 0
        text: section.title
        textFormat: Text.PlainText
        font.pixelSize: 13
        font.bold: true
        color: palette.windowText
    }

    Rectangle {
        objectName: "settingsSectionCard"
        width: section.width
        height: box.implicitHeight + 20
        radius: 8
        color: Qt.lighter(palette.window, 1.06)
        border.color: Qt.darker(palette.window, 1.15)

        Column {
            id: box
            x: 12
            y: 10
            width: parent.width - 24
            spacing: 10
        }
    }

    SettingsFootnote {
        width: section.width
        text: section.footnote
    }
}
