import QtQuick
import Torvel.Card

// The rename popover's content: one text well over the card's draft. Return commits the draft as
// typed (the store trims it and an empty name clears the card's own), Escape cancels; nothing
// else keeps the edit. The focus moves into the well as soon as it shows, the title selected so
// that typing replaces it.
//   draft: the text being edited (the card seeds it with the title it shows and reads it back);
//   commit(text), cancel().
Item {
    id: popover
    objectName: "renamePopover"

    property string draft: ""

    signal commit(string text)
    signal cancel()

    implicitWidth: well.implicitWidth + 20
    implicitHeight: well.implicitHeight + 20
    Accessible.name: CardParts.text("rename_session_spoken")

    Component.onCompleted: well.takeFocusSelectingAll()

    PopoverWell {
        id: well
        objectName: "renameWell"
        x: 10
        y: 10
        fieldWidth: 220
        horizontalPadding: 8
        text: popover.draft
        placeholder: CardParts.text("rename_session_placeholder")
        spokenLabel: CardParts.text("rename_session_spoken")
        onEdited: function(text) { popover.draft = text }
        onAccepted: popover.commit(popover.draft)
        Keys.onEscapePressed: popover.cancel()
    }
}
