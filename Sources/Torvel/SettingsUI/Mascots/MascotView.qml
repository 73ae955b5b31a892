import QtQuick
import Torvel.SettingsUI

// A mascot until the creature drawings exist: a lettered tile in a steady colour per species;
// Rivad (`forceOriginal`) in its own colours, night blue in the starlight skin. A resting
// creature fades a little; an overlay glyph shows as a dot at the top corner.
Rectangle {
    id: mascot

    property string speciesOverride
    property bool forceOriginal: false
    // "starlight", or empty for the classic look.
    property string zovuvSkinOverride
    property string name
    property real size: 32
    property string source: "claude"
    // A `MascotAgentStatus` case: "idle", "processing", "running", "waitingApproval" or
    // "waitingQuestion".
    property string status: "processing"
    // A `MascotOverlay` case: "none", "celebrate", "error", "question", "permission" or "seal".
    property string overlay: "none"

    objectName: "mascotView_" + (mascot.forceOriginal ? "rivad" : mascot.speciesOverride)
    width: mascot.size * 0.66
    height: mascot.size * 0.66
    radius: mascot.size * 0.16
    color: mascot.forceOriginal ? (mascot.zovuvSkinOverride === "starlight" ? "#3a4a8c" : "#c9b79a")
                                : Qt.hsla((Math.abs(mascot.hash(mascot.speciesOverride)) % 360) / 360, 0.55, 0.55, 1)
    opacity: mascot.status === "idle" ? 0.6 : 1
    Accessible.ignored: true

    function hash(text: string): int {
        let value = 0
        for (let index = 0; index < text.length; ++index)
            value = (value * 31 + text.charCodeAt(index)) | 0
        return value
    }

    Text {
        anchors.centerIn: parent
        text: mascot.name.length > 0 ? mascot.name.charAt(0).toUpperCase() : "?"
        textFormat: Text.PlainText
        font.pixelSize: mascot.size * 0.38
        font.bold: true
        color: "white"
    }

    Rectangle {
        objectName: "mascotOverlay"
        visible: mascot.overlay !== "none"
        width: mascot.size * 0.22
        height: width
        radius: width / 2
        x: mascot.width - width / 2
        y: -height / 2
        color: mascot.overlay === "error" ? "#d9534f" : mascot.overlay === "celebrate" ? "#4caf50" : "#f0ad4e"
    }
}
