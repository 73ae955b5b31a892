import QtQuick
import Torvel.Chrome
import Torvel.Approvals

// One option of a single-choice question. It keeps only its hover; a click anywhere on it runs
// its action once.
Rectangle {
    id: row
    objectName: "questionOptionRow"

    property int index: 1
    property string label: ""
    property string description: ""
    property bool isSelected: false
    property color accent: ChromeBridge.color("needsYou")
    property bool nativeQuestion: false
    property bool hovering: false
    readonly property bool lit: ApprovalsBridge.optionRowLit(hovering, nativeQuestion, isSelected)

    signal activated()

    implicitHeight: content.implicitHeight + 14
    radius: 4
    color: ApprovalsBridge.optionRowFill(lit, accent)
    border.width: 1
    border.color: ApprovalsBridge.optionRowBorder(lit, accent)
    // The pointer's light comes and goes with the panel's micro ease-out.
    Behavior on color { ColorAnimation { duration: ChromeBridge.curveDurationMs("micro"); easing.type: Easing.BezierSpline; easing.bezierCurve: ChromeBridge.curveBezier("micro") } }
    Behavior on border.color { ColorAnimation { duration: ChromeBridge.curveDurationMs("micro"); easing.type: Easing.BezierSpline; easing.bezierCurve: ChromeBridge.curveBezier("micro") } }
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.selected: ApprovalsBridge.optionRowSelectedTrait(nativeQuestion, isSelected)

    TextMetrics {
        id: digitWidth
        font: ChromeBridge.roleFont("caption")
        text: "0."
    }
    TextMetrics {
        id: ellipsisWidth
        font: ChromeBridge.roleFont("caption")
        text: "\u2026"
    }

    Row {
        id: content
        x: 10
        y: 7
        width: row.width - 20
        spacing: 8
        Text {
            objectName: "questionOptionMarker"
            width: 10
            anchors.verticalCenter: parent.verticalCenter
            text: ApprovalsBridge.optionRowMarker(row.lit)
            textFormat: Text.PlainText
            font.pixelSize: 9
            font.bold: true
            color: row.accent
        }
        // As wide as the widest one-digit number or the ellipsis, so the labels of every row
        // start on one line whatever their numbers' own widths.
        Text {
            objectName: "questionOptionNumber"
            width: Math.max(implicitWidth, digitWidth.advanceWidth, ellipsisWidth.advanceWidth)
            anchors.verticalCenter: parent.verticalCenter
            text: ApprovalsBridge.optionRowNumber(row.index)
            textFormat: Text.PlainText
            font: ChromeBridge.roleFont("caption")
            color: row.accent
        }
        Column {
            width: content.width - x
            spacing: 2
            Text {
                objectName: "questionOptionLabel"
                width: parent.width
                text: row.label
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: ChromeBridge.roleFont("chip")
                color: "white"
                opacity: ApprovalsBridge.optionRowLabelOpacity(row.lit)
                Behavior on opacity { NumberAnimation { duration: ChromeBridge.curveDurationMs("micro"); easing.type: Easing.BezierSpline; easing.bezierCurve: ChromeBridge.curveBezier("micro") } }
            }
            Text {
                objectName: "questionOptionDescription"
                visible: row.description.length > 0
                width: parent.width
                text: row.description
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font: ChromeBridge.roleFont("caption")
                color: ChromeBridge.color("textSecondary")
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        onContainsMouseChanged: row.hovering = containsMouse
        onClicked: row.activated()
    }
}
