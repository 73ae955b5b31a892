import QtQuick
import QtQuick.Shapes
import Torvel.UsagePicker
import Torvel.Chrome

// The dial icon: the 20 by 20 design stretched over the item, stroked with round caps and joins.
PanelShape {
    id: dial
    objectName: "usagePickerDial"

    property color color: "white"
    property real lineWidth: 1

    Accessible.ignored: true

    ShapePath {
        strokeColor: dial.color
        strokeWidth: dial.lineWidth
        fillColor: "transparent"
        capStyle: ShapePath.RoundCap
        joinStyle: ShapePath.RoundJoin
        PathSvg { path: UsagePickerBridge.dialPath(dial.width, dial.height) }
    }
}
