import QtQuick
import QtQuick.Controls
import Torvel.Chrome
import Torvel.SettingsUI

// The Codex hook-trust prompt: the prompt with Not now and Allow (after a failed grant, its note
// and the steps by hand), the line that Codex is being asked, the granted line, or the declined
// note with Allow… to bring the prompt back. Two looks: "settings" (system fonts, bordered
// buttons) and "panel" (the theme's fonts and colours, key caps).
//   presentation: "prompt", "asking", "declined" or "granted"; failed: the last grant failed;
//   failureNote: its note, may be empty; wording: an object with text(key).
//   allow(), notNow(), reopen(): the buttons.
Column {
    id: prompt
    objectName: "codexTrustPrompt"

    property string style: "settings"
    property string presentation: ""
    property bool failed: false
    property string failureNote: ""
    property var wording: null

    signal allow()
    signal notNow()
    signal reopen()

    function text(key: string): string {
        return prompt.wording ? prompt.wording.text(key) : ""
    }

    spacing: 6

    component Line: Text {
        // "heading", "detail" or "aside"
        property string role: "detail"
        // The prompt's look; an inline component does not see the prompt's id.
        property string look: "settings"
        readonly property bool panel: look === "panel"
        width: parent ? parent.width : implicitWidth
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: panel ? ChromeBridge.color(role === "heading" ? "textPrimary" : "textSecondary")
                     : (role === "heading" ? palette.windowText : SettingsInk.caption)
        font: panel ? ChromeBridge.roleFont(role === "aside" ? "placeholder" : "body")
                    : Qt.font({pixelSize: role === "heading" ? 12 : 11, weight: role === "heading" ? Font.DemiBold : Font.Normal,
                               italic: role === "aside"})
    }

    // A button in the prompt's look: a key cap in the panel; a link, a prominent or a bordered
    // small button in the settings.
    component TrustButtonStyle: Item {
        id: button
        property string caption: ""
        property bool primary: false
        property bool link: false
        property string spokenName: caption
        property string look: "settings"
        readonly property bool panel: look === "panel"
        signal clicked()

        implicitWidth: button.panel ? key.implicitWidth : link ? linkText.implicitWidth : bordered.implicitWidth
        implicitHeight: button.panel ? 22 : link ? linkText.implicitHeight : bordered.implicitHeight
        Accessible.role: link && !button.panel ? Accessible.Link : Accessible.Button
        Accessible.name: spokenName
        Accessible.onPressAction: button.clicked()

        MachinedKey {
            id: key
            objectName: button.objectName + "Key"
            visible: button.panel
            height: 22
            caption: button.caption
            primary: button.primary
            Accessible.ignored: true
            onClicked: button.clicked()
        }
        Button {
            id: bordered
            objectName: button.objectName + "Button"
            visible: !button.panel && !button.link
            text: button.caption
            highlighted: button.primary
            font.pixelSize: 11
            padding: 4
            Accessible.ignored: true
            onClicked: button.clicked()
        }
        Text {
            id: linkText
            objectName: button.objectName + "Link"
            visible: !button.panel && button.link
            text: button.caption
            textFormat: Text.PlainText
            font.pixelSize: 11
            font.underline: linkArea.containsMouse
            color: palette.link
            Accessible.ignored: true
            MouseArea {
                id: linkArea
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: button.clicked()
            }
        }
    }

    Line {
        look: prompt.style
        objectName: "codexTrustTitle"
        visible: prompt.presentation === "prompt"
        role: "heading"
        text: prompt.text("codex_trust_title")
        Accessible.role: Accessible.Heading
    }
    Line {
        look: prompt.style
        objectName: "codexTrustDescription"
        visible: prompt.presentation === "prompt"
        text: prompt.text("codex_trust_desc")
    }
    Line {
        look: prompt.style
        objectName: "codexTrustScope"
        visible: prompt.presentation === "prompt"
        role: "aside"
        text: prompt.text("codex_trust_scope_note")
    }
    Row {
        objectName: "codexTrustButtons"
        visible: prompt.presentation === "prompt"
        topPadding: 2
        spacing: 8

        TrustButtonStyle {
            look: prompt.style
            objectName: "codexTrustNotNow"
            anchors.verticalCenter: parent.verticalCenter
            caption: prompt.text("codex_trust_not_now")
            spokenName: caption + " · " + prompt.text("codex_trust_title")
            onClicked: prompt.notNow()
        }
        TrustButtonStyle {
            look: prompt.style
            objectName: "codexTrustAllow"
            anchors.verticalCenter: parent.verticalCenter
            caption: prompt.text("codex_trust_allow")
            primary: true
            spokenName: caption + " · " + prompt.text("codex_trust_title")
            onClicked: prompt.allow()
        }
    }

    // After a failed grant: why, then how to trust the hooks by hand.
    Column {
        id: guidedSteps
        objectName: "codexTrustGuidedSteps"
        width: parent.width
        spacing: 6
        visible: prompt.presentation === "prompt" && prompt.failed

        Line {
            look: prompt.style
            objectName: "codexTrustFailureNote"
            visible: text.length > 0
            text: prompt.failureNote
        }
        Line {
            look: prompt.style
            objectName: "codexTrustSteps"
            role: "aside"
            text: prompt.text("codex_trust_steps_hint")
        }
        Line {
            look: prompt.style
            objectName: "codexTrustNoHooks"
            role: "aside"
            text: prompt.text("codex_trust_no_hooks_hint")
        }
    }

    Line {
        look: prompt.style
        objectName: "codexTrustLine"
        visible: text.length > 0
        text: prompt.presentation === "asking" ? prompt.text("codex_trust_asking")
              : prompt.presentation === "granted" ? prompt.text("codex_trust_done")
              : prompt.presentation === "declined" ? prompt.text("codex_trust_declined_note") : ""
    }
    TrustButtonStyle {
        look: prompt.style
        objectName: "codexTrustAllowAgain"
        visible: prompt.presentation === "declined"
        caption: prompt.text("codex_trust_allow_again")
        link: true
        spokenName: caption + " · " + prompt.text("codex_trust_title")
        onClicked: prompt.reopen()
    }
}
