import QtQuick
import Qt5Compat.GraphicalEffects as Effects
import Torvel.Chrome

// A drop shadow or glow of `source`, with the shader effect's properties and look on every renderer:
// where shader effects draw it is the effect itself; on the software scene graph, which runs no
// shader, the same look drawn from a prepared picture. Give `sourceCornerRadius` for a source that is
// an opaque rounded rectangle filling the shadow (plates, keys, discs): its picture then stretches to
// any size, blurred once; any other source is grabbed and blurred once, and again when its size has
// settled or `sourceRevision` changes, and drawn over its shadow as the effect draws it.
PreparedShadow {
    id: shadow

    property bool cached: false

    radius: Math.floor(samples / 2)
    Accessible.ignored: true

    Loader {
        anchors.fill: parent
        active: ChromeBridge.shaderEffectsDraw
        // The linter of Qt 6.4 does not see a file's ids from the components inside it; the engine does.
        // qmllint disable unqualified
        sourceComponent: Effects.DropShadow {
            source: shadow.source
            color: shadow.color
            radius: shadow.radius
            samples: shadow.samples
            horizontalOffset: shadow.horizontalOffset
            verticalOffset: shadow.verticalOffset
            spread: shadow.spread
            cached: shadow.cached
        }
        // qmllint enable unqualified
    }
}
