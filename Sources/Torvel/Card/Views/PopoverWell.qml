import QtQuick
import Torvel.Card

// A popover's text well: one line of plain text on the well fill, ringed in the focus colour at
// 1.5 points while it has the focus and in the inset ring at 1 point otherwise.
//   text: the text (read back after editing); fieldWidth: the text's width; placeholder;
//   centred: centre the text; horizontalPadding; spokenLabel;
//   focused (read): the well holds the focus. edited(text), accepted(): typing and Return.
Rectangle {
    id: well
    objectName: "popoverWell"

    property alias text: input.text
    property real fieldWidth: 30
    property string placeholder: ""
    property bool centred: false
    property string spokenLabel: ""
    property real horizontalPadding: 6
    readonly property bool focused: input.activeFocus

    signal edited(string text)
    signal accepted()

    function takeFocus() { input.forceActiveFocus() }
    // For a prefilled text that typing replaces.
    function takeFocusSelectingAll() {
        input.forceActiveFocus()
        input.selectAll()
    }

    implicitWidth: fieldWidth + 2 * horizontalPadding
    implicitHeight: input.implicitHeight + 12
    radius: 6
    color: CardParts.token("wellFill")
    border.color: CardControls.wellBorder(focused)
    border.width: CardControls.wellBorderWidth(focused)
    Accessible.role: Accessible.EditableText
    Accessible.name: spokenLabel

    TextInput {
        id: input
        objectName: "popoverWellInput"
        x: well.horizontalPadding
        y: 6
        width: well.fieldWidth
        color: CardParts.token("textPrimary")
        selectionColor: CardParts.token("caretInk")
        selectedTextColor: CardParts.token("wellFill")
        font: CardParts.roleFont("body")
        horizontalAlignment: well.centred ? TextInput.AlignHCenter : TextInput.AlignLeft
        clip: true
        onTextEdited: well.edited(input.text)
        onAccepted: well.accepted()

        cursorDelegate: Rectangle {
            width: 1
            color: CardParts.token("caretInk")
        }
    }

    Text {
        objectName: "popoverWellPlaceholder"
        visible: input.text.length === 0 && well.placeholder.length > 0
        x: input.x
        y: input.y
        text: well.placeholder
        textFormat: Text.PlainText
        color: CardParts.token("textTertiary")
        font: CardParts.roleFont("body")
    }
}
