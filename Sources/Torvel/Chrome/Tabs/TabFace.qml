import QtQuick
import Torvel.Chrome
import Torvel.Chrome.Tabs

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

    readonly property bool showsDotAndCount: TabBridge.tabShowsDotAndCount(tab)
    readonly property color identity: TabBridge.tabIdentity(tab)
    readonly property real padding: TabBridge.rungPadding(rung)

    implicitWidth: Math.max(ghost.implicitWidth, line.implicitWidth) + 2 * padding
    implicitHeight: 28
    width: implicitWidth
    height: implicitHeight

    component Line: Row {
        id: lineRow
        property bool showsDotAndCount: false
        property color identity: "transparent"
        property string rung: "comfortable"
        property string word: ""
        property string dotKind: "clear"
        property string countText: ""
        property font countFont: TabBridge.tabCountFont(false)
        property color ink: "transparent"

        anchors.centerIn: parent

        TabDot {
            visible: lineRow.showsDotAndCount
            anchors.verticalCenter: parent.verticalCenter
            kind: lineRow.dotKind
            color: lineRow.identity
        }
        Item {
            visible: lineRow.showsDotAndCount
            width: TabBridge.rungDotGap(lineRow.rung)
            height: 1
        }
        Text {
            objectName: "tabWord"
            anchors.verticalCenter: parent.verticalCenter
            text: lineRow.word
            font: TabBridge.tabWordFont()
            color: lineRow.ink
        }
        Item {
            visible: lineRow.showsDotAndCount
            width: 4.5
            height: 1
        }
        Text {
            objectName: "tabCount"
            visible: lineRow.showsDotAndCount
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
        showsDotAndCount: face.showsDotAndCount
        identity: face.identity
        rung: face.rung
        word: face.word
        opacity: 0
        Accessible.ignored: true
        dotKind: "clear"
        countText: "00"
        countFont: TabBridge.tabCountFont(true)
    }

    Line {
        id: line
        showsDotAndCount: face.showsDotAndCount
        identity: face.identity
        rung: face.rung
        word: face.word
        objectName: "tabLine"
        dotKind: TabBridge.tabFaceDot(face.count)
        countText: face.countText
        countFont: TabBridge.tabCountFont(face.selected)
        ink: TabBridge.tabFaceLineColor(face.selected, face.hovered, face.pressed)
    }
}
