import QtQuick
import Torvel.Chrome

// The Codex hook-trust prompt in the panel's look, under a connected Codex: the prompt with Not now
// and Allow (after a failed grant, its note and the steps by hand), the line that Codex is being
// asked, the granted line, or the declined note with Allow… to bring the prompt back.
//   presentation: "prompt", "asking", "declined" or "granted"; failed: the last grant failed;
//   failureNote: its note, may be empty; wording: an object with text(key).
//   allow(), notNow(), reopen(): the buttons.
Column {
    id: prompt
    objectName: "codexTrustPrompt"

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
        width: parent ? parent.width : implicitWidth
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: ChromeBridge.color(role === "heading" ? "textPrimary" : "textSecondary")
        font: ChromeBridge.roleFont(role === "aside" ? "placeholder" : "body")
    }

    Line {
        objectName: "codexTrustTitle"
        visible: prompt.presentation === "prompt"
        role: "heading"
        text: prompt.text("codex_trust_title")
        Accessible.role: Accessible.Heading
    }
    Line {
        visible: prompt.presentation === "prompt"
        text: prompt.text("codex_trust_desc")
    }
    Line {
        visible: prompt.presentation === "prompt"
        role: "aside"
        text: prompt.text("codex_trust_scope_note")
    }
    Row {
        visible: prompt.presentation === "prompt"
        topPadding: 2
        spacing: 8
        height: 24

        MachinedKey {
            objectName: "codexTrustNotNow"
            caption: prompt.text("codex_trust_not_now")
            Accessible.name: caption + " · " + prompt.text("codex_trust_title")
            onClicked: prompt.notNow()
        }
        MachinedKey {
            objectName: "codexTrustAllow"
            caption: prompt.text("codex_trust_allow")
            primary: true
            Accessible.name: caption + " · " + prompt.text("codex_trust_title")
            onClicked: prompt.allow()
        }
    }

    // After a failed grant: why, then how to trust the hooks by hand.
    Line {
        objectName: "codexTrustFailureNote"
        visible: prompt.presentation === "prompt" && prompt.failed && text.length > 0
        text: prompt.failureNote
    }
    Line {
        objectName: "codexTrustSteps"
        visible: prompt.presentation === "prompt" && prompt.failed
        role: "aside"
        text: prompt.text("codex_trust_steps_hint")
    }
    Line {
        visible: prompt.presentation === "prompt" && prompt.failed
        role: "aside"
        text: prompt.text("codex_trust_no_hooks_hint")
    }

    Line {
        objectName: "codexTrustLine"
        visible: text.length > 0
        text: prompt.presentation === "asking" ? prompt.text("codex_trust_asking")
              : prompt.presentation === "granted" ? prompt.text("codex_trust_done")
              : prompt.presentation === "declined" ? prompt.text("codex_trust_declined_note") : ""
    }
    MachinedKey {
        objectName: "codexTrustAllowAgain"
        visible: prompt.presentation === "declined"
        height: 22
        caption: prompt.text("codex_trust_allow_again")
        Accessible.name: caption + " · " + prompt.text("codex_trust_title")
        onClicked: prompt.reopen()
    }
}
