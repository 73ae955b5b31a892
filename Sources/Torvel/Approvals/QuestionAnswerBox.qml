import QtQuick
import Torvel.Chrome

// An answer field behind its ">" mark. A secret is typed into a password field and never shown.
Rectangle {
    id: box
    objectName: "questionAnswerBox"

    property string text: ""
    property string placeholder: ""
    property bool secret: false
    readonly property alias fieldFocused: field.activeFocus
    readonly property alias field: field

    signal edited(string text)
    signal submitted()

    implicitHeight: row.implicitHeight + 12
    radius: 4
    color: ChromeBridge.color("surface")
    border.width: 1
    border.color: ChromeBridge.color("hairlineCrisp")
    clip: true

    Row {
        id: row
        x: 10
        y: 6
        width: box.width - 20
        spacing: 6
        Text {
            text: ">"
            textFormat: Text.PlainText
            font.pixelSize: 10
            font.bold: true
            color: ChromeBridge.color("diffAdded")
            anchors.verticalCenter: parent.verticalCenter
        }
        TextInput {
            id: field
            objectName: "questionAnswerField"
            width: row.width - x
            anchors.verticalCenter: parent.verticalCenter
            text: box.text
            echoMode: box.secret ? TextInput.Password : TextInput.Normal
            font: ChromeBridge.roleFont("caption")
            color: "white"
            selectByMouse: true
            onTextEdited: box.edited(text)
            onAccepted: box.submitted()
            Text {
                objectName: "questionAnswerPlaceholder"
                anchors.fill: parent
                visible: field.text.length === 0
                text: box.placeholder
                textFormat: Text.PlainText
                font: field.font
                color: Qt.rgba(1, 1, 1, 0.35)
            }
        }
    }
}
