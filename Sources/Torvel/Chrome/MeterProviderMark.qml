import QtQuick
import Torvel.Chrome

// The mark of the agent family a usage meter belongs to: the family's icon stretched over a
// size-by-size square, or the empty square when no icon can be loaded, so the layout never moves.
Item {
    id: mark
    objectName: "meterProviderMark"

    property string provider: "claude"
    property real size: 12
    readonly property string icon: ChromeBridge.meterProviderIcon(provider)

    implicitWidth: size
    implicitHeight: size
    width: size
    height: size

    Accessible.ignored: true

    Image {
        objectName: "meterProviderIcon"
        anchors.fill: parent
        source: mark.icon
        visible: mark.icon.length > 0
        fillMode: Image.Stretch
        smooth: true
        mipmap: true
    }
}
