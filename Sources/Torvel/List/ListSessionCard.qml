import QtQuick
import Torvel.Card
import Torvel.List

// The list's card: the session card of the row's session, with the model the list keeps for it.
Item {
    id: host
    objectName: "listSessionCard"

    property ListCardModels models: null
    property string sessionId: ""
    property string title: ""
    property string stateWord: ""
    property bool animationsActive: true

    readonly property SessionCardModel cardModel: models && sessionId !== "" ? models.modelFor(sessionId, host) : null

    implicitHeight: card.implicitHeight

    Loader {
        id: card
        width: host.width
        active: host.cardModel !== null
        sourceComponent: SessionCard {
            model: host.cardModel // qmllint disable unqualified
        }
    }
}
