import QtQuick

// The three lights of a card's done moment laid over the card, for one frame of the moment's curve.
// They take no clicks.
Item {
    id: layers
    objectName: "doneMomentLayers"

    property bool live: true
    property real footGlow: 0
    property real edgeGlow: 0
    property real glow: 0

    enabled: false

    DoneMomentPart {
        objectName: "doneGlowLayer"
        anchors.fill: parent
        visible: layers.live
        kind: "glow"
        intensity: layers.glow
    }
    DoneMomentPart {
        objectName: "doneEdgeLayer"
        anchors.fill: parent
        visible: layers.live
        kind: "edge"
        intensity: layers.edgeGlow
    }
    DoneMomentPart {
        objectName: "doneFootLayer"
        anchors.fill: parent
        visible: layers.live
        kind: "footLight"
        intensity: layers.footGlow
    }
}
