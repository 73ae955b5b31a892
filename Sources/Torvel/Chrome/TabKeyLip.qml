import QtQuick
import QtQuick.Shapes
import Torvel.Chrome

// The key's top highlight: a thin crescent along the top edge that tapers down the corners.
PanelShape {
    id: lip
    objectName: "tabKeyLip"

    property real radius: 7

    ShapePath {
        strokeWidth: -1
        strokeColor: "transparent"
        fillColor: ChromeBridge.color("tabKeyLip")
        PathSvg { path: ChromeBridge.lipPath(lip.width, lip.height, lip.radius) }
    }
}
