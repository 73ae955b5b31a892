import QtQuick
import Torvel.Card

// The one shake of every card whose jump missed: `offset` runs through the shake's offsets a step
// each 35 ms and comes back to rest; it stays still when the user asked for less motion. The card
// applies `offset` to what it shakes and calls `run()` once per failure.
Item {
    id: shake
    objectName: "failureShake"

    property real offset: 0
    property var steps: []
    property int step: 0
    readonly property bool running: ticker.running

    function run() {
        steps = CardParts.shakeOffsets()
        if (steps.length === 0) return
        step = 0
        advance()
        ticker.restart()
    }
    function advance() {
        if (step >= steps.length) {
            ticker.stop()
            return
        }
        offset = steps[step]
        step += 1
    }

    Behavior on offset {
        NumberAnimation { duration: 35; easing.type: Easing.InOutQuad }
    }
    Timer {
        id: ticker
        interval: 35
        repeat: true
        onTriggered: shake.advance()
    }
}
