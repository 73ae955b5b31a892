import QtQuick
import Torvel.SettingsUI.Pages

// Stand-in for the settings window's footnote until its shell is here.
Text {
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    font.pixelSize: 11
    color: SettingsInk.caption
}
