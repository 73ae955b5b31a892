import QtQuick
import Torvel.Creatures

// The one view that shows a mascot anywhere in the app: the creature of its seat (or the one it is
// told to show), the glyph over it, and the clock settings every mascot drawing reads. Empty keys
// are none.
Item {
    id: mascot

    property string source: "claude"
    // A `MascotAgentStatus` raw value.
    property string status: "idle"
    // A `MascotOverlay` raw value.
    property string overlay: "none"
    property real size: 32
    property string sessionKey
    property string projectKey
    property string paneKey
    property string speciesOverride
    property bool forceOriginal: false
    // "classic" or "starlight"; empty for the look the seat has.
    property string zovuvSkinOverride
    property bool justDone: false
    // The text whose hash seeds the at-ease motion (a card's session while its moment is live).
    property string atEaseSeedText
    // An ancestor that freezes its mascots (the menu thumbnails) sets this false.
    property bool ambientAnimationsActive: true
    property bool animatesWhilePanelHidden: false

    readonly property var occupant: Mascots.occupant(mascot.source, mascot.sessionKey, mascot.projectKey, mascot.paneKey,
                                                     mascot.speciesOverride, mascot.forceOriginal, mascot.zovuvSkinOverride,
                                                     Mascots.seatRevision)
    readonly property bool animating: Mascots.animationsActive(mascot.ambientAnimationsActive,
                                                               mascot.animatesWhilePanelHidden, Mascots.gateRevision)
    readonly property alias creature: creature

    implicitWidth: mascot.size
    implicitHeight: mascot.size
    width: mascot.size
    height: mascot.size
    Accessible.ignored: true

    onJustDoneChanged: {
        const glide = Mascots.settleMilliseconds(mascot.status, mascot.justDone)
        if (glide <= 0)
            return
        settle.duration = glide
        settle.restart()
    }

    MascotCanvas {
        id: creature
        objectName: "mascotCreature"
        x: 0
        y: -creature.overflowAbove
        kind: mascot.occupant.kind
        speciesID: mascot.occupant.speciesID
        skin: mascot.occupant.skin
        status: mascot.status
        atEase: Mascots.atEase(mascot.status, mascot.source, mascot.justDone)
        atEaseSeedText: mascot.atEaseSeedText
        size: mascot.size
        speed: Mascots.speed
        animationsActive: mascot.animating
        epoch: Mascots.epoch

        NumberAnimation on opacity {
            id: settle
            running: false
            from: 0.35
            to: 1
            easing.type: Easing.InOutQuad
        }
    }

    MascotOverlayCanvas {
        objectName: "mascotOverlay"
        width: mascot.size
        height: mascot.size
        overlay: mascot.overlay
        animationsActive: mascot.animating
        reduceMotion: Mascots.reduceMotion
        speed: Mascots.speed
        epoch: Mascots.epoch
    }
}
