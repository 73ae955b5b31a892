pragma ComponentBehavior: Bound
import QtQuick
import Torvel.Chrome
import Torvel.Card
import Torvel.Approvals

// The card through which the user answers an agent's question. Its rules and state are the
// model's, one state per prompt id; the card lays out what the model says and hands it every click.
Item {
    id: card
    objectName: "questionCard"

    required property QuestionCardModel model
    property color accent: ChromeBridge.color("needsYou")

    implicitWidth: 420
    implicitHeight: stack.implicitHeight + 20
    visible: card.model.present

    Column {
        id: stack
        y: 10
        width: card.width
        spacing: 8

        Item {
            objectName: "questionHeaderRow"
            visible: card.model.showsHeaderRow
            x: 14
            width: parent.width - 28
            height: Math.max(placeRow.implicitHeight, jumpKey.implicitHeight)
            Row {
                id: placeRow
                anchors.verticalCenter: parent.verticalCenter
                spacing: 5
                AgentIcon {
                    visible: card.model.sessionSource.length > 0
                    source: card.model.sessionSource
                    width: 12
                    height: 12
                    anchors.verticalCenter: parent.verticalCenter
                }
                VectorSymbol {
                    visible: card.model.placeIsFolder
                    name: "folder.fill"
                    color: ChromeBridge.color("textSecondary")
                    width: 8
                    height: 8
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    objectName: "questionPlace"
                    text: card.model.placeName
                    textFormat: Text.PlainText
                    font: ChromeBridge.roleFont("chip")
                    color: Qt.rgba(1, 1, 1, 0.6)
                }
            }
            ApprovalKeyCap {
                id: jumpKey
                objectName: "questionJumpKey"
                visible: card.model.jumpLabel.length > 0
                anchors.right: parent.right
                label: card.model.jumpLabel
                onClicked: card.model.jumpToSession()
            }
        }

        Row {
            objectName: "questionLine"
            x: 14
            width: parent.width - 28
            spacing: 6
            // The row centres its parts on each other, so a tag's word sits on the question's line.
            Text {
                anchors.verticalCenter: parent.verticalCenter
                visible: card.model.isChildTaskAsk
                text: card.model.childAskLabel
                textFormat: Text.PlainText
                font.pixelSize: 11
                font.bold: true
                color: ChromeBridge.color("inkAsk")
                Accessible.ignored: true
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "?"
                textFormat: Text.PlainText
                font.pixelSize: 11
                font.bold: true
                color: card.accent
            }
            SessionTag {
                objectName: "questionHeaderTag"
                anchors.verticalCenter: parent.verticalCenter
                visible: card.model.headerTag.length > 0
                text: card.model.headerTag
                tint: card.accent
                fillOpacity: 0.12
            }
            Text {
                objectName: "questionText"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, parent.width - x - tags.implicitWidth - 6)
                text: card.model.questionText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
                font.pixelSize: 11
                font.weight: Font.Medium
                color: Qt.rgba(1, 1, 1, 0.9)
                Accessible.name: card.model.spokenQuestion
            }
            Row {
                id: tags
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                SessionTag {
                    objectName: "questionPositionTag"
                    visible: card.model.positionTag.length > 0
                    text: card.model.positionTag
                    tint: ChromeBridge.color("textSecondary")
                    fillOpacity: 0.12
                }
                SessionTag {
                    objectName: "questionQueueTag"
                    visible: card.model.queueTag.length > 0
                    text: card.model.queueTag
                    tint: ChromeBridge.color("textSecondary")
                    fillOpacity: 0.12
                }
            }
        }

        Column {
            objectName: "questionAnswerArea"
            x: 14
            width: parent.width - 28
            spacing: 4
            enabled: card.model.mayAnswer
            opacity: enabled ? 1 : 0.45

            Repeater {
                model: card.model.multiSelect ? [] : card.model.rows
                delegate: QuestionOptionRow {
                    required property var modelData
                    width: parent.width
                    index: modelData.index
                    label: modelData.label
                    description: modelData.description
                    isSelected: modelData.on
                    accent: card.accent
                    nativeQuestion: card.model.nativeQuestion
                    onActivated: card.model.chooseRow(modelData.index > 0 ? modelData.index - 1 : -1)
                }
            }

            Repeater {
                model: card.model.multiSelect ? card.model.rows : []
                delegate: QuestionMultiSelectRow {
                    required property var modelData
                    width: parent.width
                    index: modelData.index
                    label: modelData.label
                    description: modelData.description
                    isChecked: modelData.on
                    accent: card.accent
                    onActivated: card.model.chooseRow(modelData.index > 0 ? modelData.index - 1 : -1)
                }
            }

            QuestionAnswerBox {
                id: otherBox
                objectName: "questionOtherBox"
                visible: card.model.showsOtherBox
                x: 14
                width: parent.width - 28
                text: card.model.otherText
                placeholder: card.model.placeholder
                secret: card.model.secret
                onEdited: (value) => card.model.setOtherText(value)
                onSubmitted: card.model.submitOther()
                onFieldFocusedChanged: card.model.setOtherFocused(fieldFocused)
                onVisibleChanged: if (visible) otherBox.field.forceActiveFocus()
            }

            QuestionAnswerBox {
                id: answerBox
                objectName: "questionMainBox"
                visible: card.model.showsAnswerField
                width: parent.width
                text: card.model.textInput
                placeholder: card.model.placeholder
                secret: card.model.secret
                onEdited: (value) => card.model.setTextInput(value)
                onSubmitted: card.model.submitTyped()
                onFieldFocusedChanged: card.model.setFieldFocused(fieldFocused)
            }
        }

        Item {
            objectName: "questionKeysRow"
            x: 14
            width: parent.width - 28
            height: 22
            Repeater {
                model: card.model.leadingKeys
                delegate: ApprovalKeyCap {
                    required property var modelData
                    objectName: "questionKey_back"
                    label: modelData.label
                    enabled: modelData.enabled
                    onClicked: card.model.pressKey(modelData.role)
                }
            }
            Row {
                anchors.right: parent.right
                spacing: 6
                Repeater {
                    model: card.model.trailingKeys
                    delegate: ApprovalKeyCap {
                        required property var modelData
                        objectName: "questionKey_" + modelData.role
                        label: modelData.label
                        lampKind: modelData.lamp
                        lampColor: modelData.lampColor
                        primary: modelData.primary
                        enabled: modelData.enabled
                        onClicked: card.model.pressKey(modelData.role)
                    }
                }
            }
        }

        Item {
            objectName: "questionStatus"
            visible: card.model.showsStatus
            x: 14
            width: parent.width - 28
            height: tallest.childrenRect.height
            // Every text the line can show, laid over one another unseen, so it keeps one height.
            Item {
                id: tallest
                width: parent.width
                Repeater {
                    model: card.model.statusTexts
                    delegate: Text {
                        required property string modelData
                        width: tallest.width
                        text: modelData
                        textFormat: Text.PlainText
                        wrapMode: Text.WordWrap
                        font: ChromeBridge.roleFont("caption")
                        opacity: 0
                        Accessible.ignored: true
                    }
                }
            }
            Text {
                objectName: "questionStatusText"
                width: parent.width
                text: card.model.statusText
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font: ChromeBridge.roleFont("caption")
                color: ChromeBridge.color("textSecondary")
            }
        }
    }

    Component.onCompleted: if (answerBox.visible) answerBox.field.forceActiveFocus()
}
