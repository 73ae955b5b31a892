import QtQuick
import Torvel.Chrome
import Torvel.Approvals

// One checkbox option of a multi-select question; a click toggles it through the card.
Rectangle {
    id: row
    objectName: "questionCheckRow"

    property int index: 1
    property string label: ""
    property string description: ""
    property bool isChecked: false
    property color accent: ChromeBridge.color("needsYou")
    property bool hovering: false

    signal activated()

    implicitHeight: content.implicitHeight + 14
    radius: 4
    color: ApprovalsBridge.checkRowFill(isChecked, hovering, accent)
    border.width: 1
    border.color: ApprovalsBridge.checkRowBorder(isChecked, hovering, accent)
    // The pointer's light comes and goes with the panel's micro ease-out.
    Behavior on color { ColorAnimation { duration: ChromeBridge.curveDurationMs("micro"); easing.type: Easing.BezierSpline; easing.bezierCurve: ChromeBridge.curveBezier("micro") } }
    Behavior on border.color { ColorAnimation { duration: ChromeBridge.curveDurationMs("micro"); easing.type: Easing.BezierSpline; easing.bezierCurve: ChromeBridge.curveBezier("micro") } }
    Accessible.role: Accessible.CheckBox
    Accessible.name: label
    Accessible.checked: isChecked

    Row {
        id: content
        x: 10
        y: 7
        width: row.width - 20
        spacing: 8
        Rectangle {
            objectName: "questionCheckBox"
            anchors.verticalCenter: parent.verticalCenter
            width: 11
            height: 11
            radius: 2
            color: row.isChecked ? row.accent : "transparent"
            border.width: row.isChecked ? 0 : 1
            border.color: Qt.rgba(1, 1, 1, 0.4)
            Text {
                anchors.centerIn: parent
                visible: row.isChecked
                text: "\u2713"
                textFormat: Text.PlainText
                font.pixelSize: 9
                font.bold: true
                color: ChromeBridge.color("plateFill")
            }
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
                opacity: ApprovalsBridge.checkRowLabelOpacity(row.isChecked, row.hovering)
                Behavior on opacity { NumberAnimation { duration: ChromeBridge.curveDurationMs("micro"); easing.type: Easing.BezierSpline; easing.bezierCurve: ChromeBridge.curveBezier("micro") } }
            }
            Text {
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
