import QtQuick
import Torvel.Card

// Nine sparks thrown from a done tick whenever `trigger` changes; nothing between bursts and nothing
// at all with reduce motion. Sits at the tick's centre.
Item {
    id: burst
    objectName: "tickBurst"

    property int trigger: 0
    property bool tickMomentIsJustDone: false
    property bool reduceMotion: false
    // The burst's progress: 0 as it starts, 1 (invisible) at rest.
    property real progress: 1

    width: 0
    height: 0
    Accessible.ignored: true

    onTriggerChanged: {
        if (!burst.reduceMotion) run.restart()
    }

    NumberAnimation {
        id: run
        target: burst
        property: "progress"
        from: 0
        to: 1
        duration: 300
    }

    Repeater {
        model: burst.reduceMotion ? [] : CardParts.sparks(burst.progress, burst.tickMomentIsJustDone)

        delegate: Rectangle {
            id: spark
            required property tickSpark modelData
            objectName: "tickSpark"
            width: spark.modelData.diameter
            height: spark.modelData.diameter
            radius: spark.width / 2
            x: spark.modelData.x - spark.width / 2
            y: spark.modelData.y - spark.height / 2
            color: spark.modelData.color
            opacity: spark.modelData.opacity
        }
    }
}
