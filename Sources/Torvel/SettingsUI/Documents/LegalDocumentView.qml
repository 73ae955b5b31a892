import QtQuick
import QtQuick.Controls

// A document of the app shown in a sheet. Until its blocks are laid out it is plain text;
// an empty document shows nothing.
ScrollView {
    id: documentView

    property string document

    clip: true

    Text {
        objectName: "documentText"
        width: documentView.availableWidth
        text: documentView.document
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 12
        color: palette.windowText
    }
}
