import QtQuick
import Torvel.Card

// The card's round done tick, 15 points: a ring with a check, in the inks of its phase.
//   phase: "rest", "cardHover", "pointer", "justDone" or "done";
//   drawn: how much of the check is drawn from its start (0 to 1); fade: the check's opacity factor;
//   drawInTrigger: every change plays the manual done draw-in once: the check draws itself in over
//   0.22 s, or with reduceMotion fades in over 0.18 s; drawInProgress (0 to 1) is where it stands.
// Decoration only: the card's button around it speaks.
Item {
    id: tick
    objectName: "doneTickMark"

    property string phase: "rest"
    property real drawn: 1
    property real fade: 1
    property int drawInTrigger: 0
    property bool reduceMotion: false
    property real drawInProgress: 1

    implicitWidth: 15
    implicitHeight: 15
    Accessible.ignored: true

    onDrawInTriggerChanged: drawIn.restart()

    NumberAnimation {
        id: drawIn
        target: tick
        property: "drawInProgress"
        from: 0
        to: 1
        duration: tick.reduceMotion ? 180 : 220
        easing.type: tick.reduceMotion ? Easing.BezierSpline : Easing.OutQuad
        easing.bezierCurve: [0.23, 1.0, 0.32, 1.0, 1, 1]
    }

    DoneTickPainting {
        objectName: "doneTickPainting"
        anchors.fill: parent
        phase: tick.phase
        drawn: tick.drawn * (tick.reduceMotion ? 1 : tick.drawInProgress)
        fade: tick.fade * (tick.reduceMotion ? tick.drawInProgress : 1)
    }
}
