import QtQuick

// Reports the natural height of the item it measures (its parent unless told otherwise) upward,
// whenever it changes, only for heights above 0 and finite; takes no room, no clicks and no
// assistive-technology focus. A new identity starts a new measurement.
Item {
    id: reader
    objectName: "panelNaturalHeight"

    property bool active: true
    property string identity: ""
    property Item measured: parent

    signal report(real height)

    width: 0
    height: 0
    visible: false
    enabled: false
    Accessible.ignored: true

    function measure() {
        if (!active || !measured) return
        const natural = measured.implicitHeight > 0 ? measured.implicitHeight : measured.height
        if (natural > 0 && isFinite(natural)) report(natural)
    }

    onIdentityChanged: measure()
    onActiveChanged: measure()
    Component.onCompleted: measure()
    Connections {
        target: reader.measured
        function onImplicitHeightChanged() { reader.measure() }
        function onHeightChanged() { reader.measure() }
    }
}
