import QtQuick
import QtQuick.Shapes
import Torvel.Chrome

// Every vector shape the app draws: its paths go to the shape inside, which is left out while
// nothing of it shows inside what clips it, as the software scene graph would draw it unclipped.
ClippedAwayItem {
    id: holder

    default property alias paths: shape.data

    Shape {
        id: shape
        anchors.fill: parent
        antialiasing: holder.antialiasing
        visible: !holder.clippedAway
    }
}
