import QtQuick
import Torvel.Chrome

// The label of one tab. A hidden ghost line with a two-digit count in the selected weight takes the
// room, so a tab keeps its width when its count or its selection changes.
Item {
    id: face
    objectName: "tabFace"

    property string tab: "all"
    property string word: ""
    property int count: 0
    property string countText: ""
    property bool selected: false
    property bool hovered: false
    property bool pressed: false
    property string rung: "comfortable"

    readonly property bool showsDotAndCount: chromeBridge.tabShowsDotAndCount(tab)
    readonly property color identity: chromeBridge.tabIdentity(tab)
    readonly property real padding: chromeBridge.rungPadding(rung)

    implicitWidth: Math.max(ghost.implicitWidth, line.implicitWidth) + 2 * padding
    implicitHeight: 28
    width: implicitWidth
    height: implicitHeight

    component Line: Row {
        id: lineRow
        property string dotKind: "clear"
        property string countText: ""
        property font countFont: chromeBridge.tabCountFont(false)
        property color ink: "transparent"

        anchors.centerIn: parent

        TabDot {
            visible: face.showsDotAndCount
            anchors.verticalCenter: parent.verticalCenter
            kind: lineRow.dotKind
            color: face.identity
        }
        Item {
            visible: face.showsDotAndCount
            width: chromeBridge.rungDotGap(face.rung)
            height: 1
        }
        Text {
            objectName: "tabWord"
            anchors.verticalCenter: parent.verticalCenter
            text: face.word
            font: chromeBridge.tabWordFont()
            color: lineRow.ink
        }
        Item {
            visible: face.showsDotAndCount
            width: 4.5
            height: 1
        }
        Text {
            objectName: "tabCount"
            visible: face.showsDotAndCount
            anchors.verticalCenter: parent.verticalCenter
            text: lineRow.countText
            font: lineRow.countFont
            color: lineRow.ink
        }
    }

    TabKey {
        anchors.fill: parent
        visible: face.selected
        hue: face.identity
        radius: 7
    }

    TabWash {
        anchors.fill: parent
        visible: !face.selected
        hovered: face.hovered
        pressed: face.pressed
    }

    Line {
        id: ghost
        opacity: 0
        Accessible.ignored: true
        dotKind: "clear"
        countText: "00"
        countFont: chromeBridge.tabCountFont(true)
    }

    Line {
        id: line
        objectName: "tabLine"
        dotKind: chromeBridge.tabFaceDot(face.count)
        countText: face.countText
        countFont: chromeBridge.tabCountFont(face.selected)
        ink: chromeBridge.tabFaceLineColor(face.selected, face.hovered, face.pressed)
    }
}
