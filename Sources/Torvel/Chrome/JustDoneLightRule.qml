import QtQuick
import Torvel.Chrome

// The light rule along the just-done plate's top edge; it takes no clicks.
Item {
    id: rule

    readonly property color green: ChromeBridge.color("justDone")

    height: 2.5
    Accessible.ignored: true

    CastShadow {
        // Blurred once and kept: the blur redraws only when its source or look changes.
        cached: true
        anchors.fill: lightRule
        source: lightRule
        color: Qt.rgba(rule.green.r, rule.green.g, rule.green.b, 0.2475)
        radius: 4
        samples: 9
        verticalOffset: 2
    }
    Rectangle {
        id: lightRule
        objectName: "justDoneLightRule"
        anchors.fill: parent
        radius: 2
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1 / 3; color: ChromeBridge.color("justDone") }
            GradientStop { position: 2 / 3; color: ChromeBridge.color("justDone") }
            GradientStop { position: 1; color: "transparent" }
        }
    }
}
