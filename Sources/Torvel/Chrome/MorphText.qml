import QtQuick
import Qt5Compat.GraphicalEffects as Effects
import Torvel.Chrome

// A line of text that, when its text changes, blurs out of the old string and sharpens into the
// new one; the first text shows at once. Under reduced motion it simply swaps.
Item {
    id: morph
    objectName: "morphText"

    property string text: ""
    property font font
    property color color: "white"
    property int lineLimit: 1
    property bool reduceMotion: false

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight

    onTextChanged: morphState.text = morph.text

    MorphTextModel {
        id: morphState
        reduceMotion: morph.reduceMotion
        Component.onCompleted: morphState.showAtOnce(morph.text)
    }

    property real shownBlur: morphState.blur
    Behavior on shownBlur {
        NumberAnimation { duration: morphState.blurDuration * 1000; easing.type: Easing.OutQuad }
    }

    Text {
        id: label
        objectName: "morphTextLabel"
        width: morph.width
        text: morphState.displayed
        textFormat: Text.PlainText
        font: morph.font
        color: morph.color
        maximumLineCount: morph.lineLimit
        elide: Text.ElideRight
        opacity: morphState.opacityFor(morph.shownBlur)
        // Without shader effects the text only fades.
        layer.enabled: morph.shownBlur > 0 && ChromeBridge.shaderEffectsDraw
        // The linter of Qt 6.4 does not see a file's ids from inside the effect; the engine does.
        // qmllint disable unqualified
        layer.effect: Effects.FastBlur { radius: morphState.radiusFor(morph.shownBlur) }
        // qmllint enable unqualified
    }
}
