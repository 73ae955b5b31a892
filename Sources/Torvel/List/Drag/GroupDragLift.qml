import QtQuick
import Qt5Compat.GraphicalEffects as Effects
import Torvel.Chrome

// A row as it is drawn while dragged: following the pointer, above its neighbours, slightly
// translucent and casting a shadow. `style` comes from the controller's lift of the row.
Item {
    id: lift

    property var style: ({offsetY: 0, z: 0, opacity: 1, shadowOpacity: 0, shadowRadius: 6, shadowOffsetY: 3})
    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height
    z: lift.style.z

    // Without shader effects the lifted row casts its shadow from a grab of it taken as it lifts,
    // which carries the row's own opacity; the row draws itself over it.
    Loader {
        active: lift.style.shadowOpacity > 0 && !ChromeBridge.shaderEffectsDraw
        y: holder.y
        width: holder.width
        height: holder.height
        // qmllint disable unqualified
        sourceComponent: CastShadow {
            source: holder
            drawsSource: false
            verticalOffset: lift.style.shadowOffsetY
            radius: lift.style.shadowRadius
            samples: 13
            color: Qt.rgba(0, 0, 0, lift.style.shadowOpacity)
        }
        // qmllint enable unqualified
    }

    Item {
        id: holder
        objectName: "liftedContent"
        width: lift.width
        height: lift.height
        y: lift.style.offsetY
        opacity: lift.style.opacity
        // A layered item would vanish where no shader draws its effect.
        layer.enabled: lift.style.shadowOpacity > 0 && ChromeBridge.shaderEffectsDraw
        // The linter of Qt 6.4 does not see a file's ids from inside an effect component; the engine does.
        // qmllint disable unqualified
        layer.effect: Effects.DropShadow {
            horizontalOffset: 0
            verticalOffset: lift.style.shadowOffsetY
            radius: lift.style.shadowRadius
            samples: 13
            color: Qt.rgba(0, 0, 0, lift.style.shadowOpacity)
        }
    }
}
