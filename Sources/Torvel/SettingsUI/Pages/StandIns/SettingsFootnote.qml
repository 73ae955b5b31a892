import QtQuick

// Stand-in for the settings window's footnote until its shell is here; its ink is the stand-in
// caption ink's.
Text {
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    font.pixelSize: 11
    color: Qt.rgba(0.45, 0.45, 0.47, 1)
}
