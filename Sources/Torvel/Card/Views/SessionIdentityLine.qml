import QtQuick
import QtQuick.Layouts
import Torvel.Card

// The top row of a session card: status dot or disclosure, title, priority mark, state word and the
// meta words; or, while the session waits for the user, the ask row naming workspace and session.
// Every choice comes from the model; payload text is shown as plain text.
RowLayout {
    id: line
    objectName: "sessionIdentityLine"

    required property SessionIdentityLineModel model
    property bool conversationOpen: false
    property bool reduceMotion: false

    signal toggleConversation()

    spacing: 7

    // Normal form.
    Item {
        id: statusDot
        objectName: "statusDot"
        visible: !line.model.askRow && line.model.leadingMark === "statusDot"
        Layout.preferredWidth: 12
        Layout.preferredHeight: 12
        Accessible.ignored: true

        Rectangle {
            objectName: "statusDotGlow"
            visible: line.model.dotFilled
            anchors.centerIn: parent
            width: 12
            height: 12
            radius: 6
            color: Qt.rgba(line.model.dotInk.r, line.model.dotInk.g, line.model.dotInk.b, 0.28)
        }

        Rectangle {
            anchors.centerIn: parent
            width: 6
            height: 6
            radius: 3
            color: line.model.dotFilled ? line.model.dotInk : "transparent"
            border.width: line.model.dotFilled ? 0 : 1.5
            border.color: line.model.dotInk
        }
    }

    // Built only where the line leads with it: its glows are the line's heaviest part.
    Loader {
        active: line.model.leadingMark === "disclosure"
        visible: active
        Layout.preferredWidth: 12
        Layout.preferredHeight: 12
        // The linter of Qt 6.4 does not see a file's ids from the components inside it.
        // qmllint disable unqualified
        sourceComponent: ConversationDisclosure {
            isOpen: line.conversationOpen
            stateInk: line.model.askRow ? CardParts.token("needsYou") : line.model.dotInk
            isAtRest: !line.model.askRow && !line.model.dotFilled
            reduceMotion: line.reduceMotion
            onToggled: line.toggleConversation()
        }
        // qmllint enable unqualified
    }

    Text {
        objectName: "identityTitle"
        visible: !line.model.askRow
        text: line.model.title
        textFormat: Text.PlainText
        color: CardParts.token("textPrimary")
        font: CardParts.roleFont("cardTitle")
        maximumLineCount: 1
        elide: Text.ElideRight
        Layout.fillWidth: true
        Layout.minimumWidth: 0
        // Whole points, so a title that fits is never cut by a rounding.
        Layout.preferredWidth: Math.ceil(implicitWidth)
        Layout.maximumWidth: Math.ceil(implicitWidth)
        Accessible.name: line.model.titleSpoken
    }

    Item {
        objectName: "leadingPriorityMark"
        visible: !line.model.askRow && line.model.hasLeadingPriorityMark
        Layout.preferredWidth: Math.max(0, leadingMark.implicitWidth + line.model.leadingPriorityPadding)
        Layout.preferredHeight: leadingMark.implicitHeight

        PriorityMarkView {
            id: leadingMark
            settlesIn: true
            reduceMotion: line.reduceMotion
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    Text {
        objectName: "stateWord"
        visible: !line.model.askRow && line.model.hasStateWord
        text: line.model.stateWord
        textFormat: Text.PlainText
        color: line.model.stateWordColor
        font: CardParts.trackedRoleFont("groupHeader", line.model.stateWordTracking)
        Accessible.name: line.model.stateWordSpoken
    }

    Item {
        objectName: "trailingPriorityMark"
        visible: !line.model.askRow && line.model.hasTrailingPriorityMark
        Layout.preferredWidth: trailingMark.implicitWidth
        Layout.preferredHeight: trailingMark.implicitHeight
        Layout.leftMargin: line.model.trailingPriorityPadding

        PriorityMarkView {
            id: trailingMark
            settlesIn: true
            reduceMotion: line.reduceMotion
            anchors.centerIn: parent
        }
    }

    Row {
        id: branchRow
        objectName: "gitBranch"
        visible: !line.model.askRow && line.model.branch.length > 0
        spacing: 2

        VectorSymbol {
            id: branchSymbol
            name: "arrow.triangle.branch"
            color: Qt.rgba(line.model.sessionColor.r, line.model.sessionColor.g, line.model.sessionColor.b,
                           line.model.sessionColor.a * 0.85)
            width: Math.max(8, line.model.sessionFontSize - 1)
            height: branchSymbol.width
            anchors.verticalCenter: branchRow.verticalCenter
        }

        Text {
            text: line.model.branch
            textFormat: Text.PlainText
            color: Qt.rgba(line.model.sessionColor.r, line.model.sessionColor.g, line.model.sessionColor.b,
                           line.model.sessionColor.a * 0.85)
            font: CardParts.monospacedFont(line.model.sessionFontSize, "medium")
            maximumLineCount: 1
            elide: Text.ElideMiddle
        }

        // A linked worktree's mark after the name.
        VectorSymbol {
            objectName: "gitWorktreeMark"
            visible: line.model.branchIsWorktree
            name: InlineSymbols.worktreeSymbol
            color: branchSymbol.color
            width: branchSymbol.width
            height: branchSymbol.width
            anchors.verticalCenter: branchRow.verticalCenter
        }
    }

    Text {
        objectName: "environmentTag"
        visible: !line.model.askRow && line.model.environment.length > 0
        text: line.model.environment
        textFormat: Text.PlainText
        color: Qt.rgba(line.model.sessionColor.r, line.model.sessionColor.g, line.model.sessionColor.b,
                       line.model.sessionColor.a * 0.85)
        font: CardParts.systemFont(line.model.sessionFontSize, "medium")
        Accessible.name: line.model.environmentSpoken
    }

    Text {
        objectName: "sessionLabel"
        visible: !line.model.askRow && line.model.sessionLabel.length > 0
        text: line.model.sessionLabel
        textFormat: Text.PlainText
        color: line.model.sessionColor
        font: CardParts.monospacedFont(line.model.sessionFontSize, "medium")
        maximumLineCount: 1
        elide: Text.ElideRight
    }

    Text {
        objectName: "sessionLabelDivider"
        visible: !line.model.askRow && line.model.sessionLabel.length > 0
        text: "·"
        color: line.model.dividerColor
        font: CardParts.systemFont(line.model.sessionFontSize, "semibold")
    }

    Text {
        objectName: "shortId"
        visible: !line.model.askRow && line.model.shortId.length > 0
        text: line.model.shortId
        textFormat: Text.PlainText
        color: line.model.sessionColor
        font: CardParts.monospacedFont(line.model.sessionFontSize, "medium")
    }

    // Ask row.
    Rectangle {
        objectName: "workspaceSwatch"
        visible: line.model.askRow
        Layout.preferredWidth: 7
        Layout.preferredHeight: 7
        radius: 2
        color: line.model.swatch
        Accessible.ignored: true
    }

    Text {
        objectName: "askCaption"
        visible: line.model.askRow
        text: line.model.caption
        textFormat: Text.PlainText
        color: CardParts.token("textTertiary")
        font: CardParts.trackedRoleFont("groupHeader", 0.88)
        maximumLineCount: 1
        elide: Text.ElideRight
        Layout.fillWidth: true
        Layout.minimumWidth: 0
        // Whole points, so a title that fits is never cut by a rounding.
        Layout.preferredWidth: Math.ceil(implicitWidth)
        Layout.maximumWidth: Math.ceil(implicitWidth)
        Accessible.name: line.model.captionSpoken
    }

    Text {
        objectName: "askDivider"
        visible: line.model.askRow && line.model.sessionName.length > 0
        text: "·"
        color: line.model.dividerColor
        font: CardParts.roleFont("groupHeader")
        Accessible.ignored: true
    }

    Text {
        objectName: "askSessionName"
        visible: line.model.askRow && line.model.sessionName.length > 0
        text: line.model.sessionName
        textFormat: Text.PlainText
        color: CardParts.token("textSecondary")
        font: CardParts.roleFont("chip")
        maximumLineCount: 1
        elide: Text.ElideRight
        Layout.fillWidth: true
        Layout.minimumWidth: 0
        // Whole points, so a title that fits is never cut by a rounding.
        Layout.preferredWidth: Math.ceil(implicitWidth)
        Layout.maximumWidth: Math.ceil(implicitWidth)
        Accessible.ignored: true
    }
}
