import QtQuick
import QtQuick.Layouts
import Torvel.Card

// A card's answer to its held permission: where it stands in the queue, the decision buttons
// (live only at the queue's head), the persistence note and the one-line summary. Each press
// carries the prompt id and queue place this row was drawn with.
ColumnLayout {
    id: rows
    objectName: "approvalRows"

    required property SessionCardModel model
    property real rowSpacing: 1

    spacing: rowSpacing

    RowLayout {
        objectName: "approvalQueueRow"
        Layout.fillWidth: true
        spacing: 8

        Text {
            objectName: "approvalChildLabel"
            visible: rows.model.approvalFoldedChild
            text: CardParts.text("child_ask_label")
            textFormat: Text.PlainText
            color: CardParts.token("inkAsk")
            font: CardParts.systemFont(rows.model.baseSize, "bold")
            Accessible.ignored: true
        }

        // The label in two runs: where the keys leave too little room, the place in the queue gives
        // way and the tool's name stays whole; only a name wider than all the room is cut.
        Item {
            id: queueLabel
            objectName: "approvalQueueLabel"
            readonly property string text: rows.model.approvalQueueLabel
            readonly property real toolWidth: Math.min(queueTool.implicitWidth, width)
            Layout.fillWidth: true
            Layout.minimumWidth: 8
            implicitWidth: queueLead.implicitWidth + queueTool.implicitWidth
            implicitHeight: queueTool.implicitHeight
            Accessible.role: Accessible.StaticText
            Accessible.name: rows.model.approvalQueueLabelSpoken

            Text {
                id: queueLead
                objectName: "approvalQueueLead"
                width: Math.min(implicitWidth, Math.max(0, queueLabel.width - queueLabel.toolWidth))
                text: rows.model.approvalQueueLead
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.65)
                font: CardParts.systemFont(rows.model.baseSize, "medium")
                maximumLineCount: 1
                elide: Text.ElideRight
                Accessible.ignored: true
            }

            Text {
                id: queueTool
                objectName: "approvalQueueTool"
                x: queueLead.width
                width: queueLabel.toolWidth
                text: rows.model.approvalQueueTool
                textFormat: Text.PlainText
                color: queueLead.color
                font: queueLead.font
                maximumLineCount: 1
                elide: Text.ElideRight
                Accessible.ignored: true
            }
        }

        InlineActionButton {
            objectName: "approvalDetails"
            title: CardParts.text(rows.model.showApprovalDetails ? "approval_details_collapse" : "approval_details_expand")
            fill: CardParts.token("surfaceHover")
            fontSize: rows.model.smallSize
            onActivated: rows.model.toggleApprovalDetails()
        }

        InlineActionButton {
            objectName: "approvalAllowOnce"
            title: CardParts.text("allow_once")
            fill: CardParts.token("approveFill")
            fontSize: rows.model.smallSize
            enabled: rows.model.approvalHead
            onActivated: rows.model.answerApproval("allowOnce", rows.model.approvalPromptId, rows.model.approvalQueueIndex)
        }

        InlineActionButton {
            objectName: "approvalAlways"
            visible: rows.model.approvalOffersAlways
            title: CardParts.text("always")
            fill: CardParts.token("approveAlwaysFill")
            fontSize: rows.model.smallSize
            enabled: rows.model.approvalHead
            Accessible.name: rows.model.approvalAlwaysSpoken
            onActivated: rows.model.answerApproval("always", rows.model.approvalPromptId, rows.model.approvalQueueIndex)
        }

        InlineActionButton {
            objectName: "approvalDeny"
            title: CardParts.text("deny")
            fill: CardParts.token("denyFill")
            fontSize: rows.model.smallSize
            enabled: rows.model.approvalHead
            onActivated: rows.model.answerApproval("deny", rows.model.approvalPromptId, rows.model.approvalQueueIndex)
        }
    }

    Text {
        objectName: "approvalAlwaysRule"
        visible: text.length > 0
        Layout.fillWidth: true
        text: rows.model.approvalAlwaysRule
        textFormat: Text.PlainText
        color: CardParts.token("textSecondary")
        font: CardParts.roleFont("caption")
        wrapMode: Text.WordWrap
    }

    Text {
        objectName: "approvalPersistenceNote"
        visible: rows.model.approvalPersistenceFailed
        Layout.fillWidth: true
        text: CardParts.text("permission_persistence_failed")
        textFormat: Text.PlainText
        color: CardParts.token("textSecondary")
        font: CardParts.roleFont("caption")
        wrapMode: Text.WordWrap
    }

    RowLayout {
        objectName: "approvalSummary"
        visible: rows.model.approvalSummaryKind.length > 0
        Layout.fillWidth: true
        spacing: 4

        Text {
            objectName: "approvalCommandPrompt"
            visible: rows.model.approvalSummaryKind === "command"
            Layout.alignment: Qt.AlignTop
            text: "$"
            textFormat: Text.PlainText
            color: Qt.rgba(CardParts.token("diffAdded").r, CardParts.token("diffAdded").g, CardParts.token("diffAdded").b, 0.9)
            font: CardParts.monospacedFont(rows.model.smallSize, "bold")
        }

        Text {
            objectName: "approvalSummaryText"
            readonly property bool command: rows.model.approvalSummaryKind === "command"
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: true
            text: rows.model.approvalSummaryText
            textFormat: Text.PlainText
            color: command ? Qt.rgba(1, 1, 1, 0.55) : CardParts.token("textTertiary")
            font: command ? CardParts.monospacedFont(rows.model.smallSize, "regular")
                          : CardParts.systemFont(rows.model.smallSize, "regular")
            maximumLineCount: 1
            elide: Text.ElideRight
        }
    }

    // The tool's full input, opened by Details. The approvals' detail view is loaded by its
    // address: the approvals' module builds on the card's, not the other way round.
    Rectangle {
        objectName: "approvalToolDetail"
        visible: rows.model.showApprovalDetails
        Layout.fillWidth: true
        Layout.preferredHeight: detail.status === Loader.Ready ? detail.height + 16 : 0
        radius: 8
        color: CardParts.token("surface")
        border.width: 1
        border.color: CardParts.token("hairlineCrisp")

        Loader {
            id: detail
            x: 10
            y: 8
            width: parent.width - 20
            active: rows.model.showApprovalDetails
            source: "qrc:/qt/qml/Torvel/Approvals/ApprovalToolDetailView.qml"
        }
        Binding { target: detail.item; property: "lines"; value: rows.model.approvalDetailLines; when: detail.item !== null }
        Binding { target: detail.item; property: "spacing"; value: rows.model.approvalDetailSpacing; when: detail.item !== null }
    }
}
