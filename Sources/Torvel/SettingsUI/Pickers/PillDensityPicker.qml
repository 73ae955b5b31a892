pragma ComponentBehavior: Bound
import QtQuick
import Torvel.Chrome
import Torvel.SettingsUI

// How much the closed island shows: a scaled sample island over the desktop picture, and the
// Clean and Detailed cards that choose it.
Column {
    id: picker
    required property IslandPanelPageModel model
    property bool reduceMotion: false

    objectName: "pillDensityPicker"
    spacing: 12
    topPadding: 2
    bottomPadding: 2

    Item {
        id: strip
        objectName: "pillDensityPreview"
        width: picker.width
        height: 88
        clip: true
        Accessible.role: Accessible.Graphic
        Accessible.name: picker.model.text("pill_density_preview_label", Qt.uiLanguage)

        NotchPreviewWallpaper {
            anchors.fill: parent
            cornerRadius: 14
        }

        // The app's own closed island over the sample sessions, as it hangs from the top of the
        // screen, scaled about its top centre to fit the strip. It takes no pointer input, so it
        // never opens.
        Item {
            id: island
            objectName: "pillDensitySampleIsland"
            readonly property real scaleFactor: picker.model.previewScale(strip.width, picker.model.widthScale)
            width: strip.width
            height: strip.height / island.scaleFactor
            transformOrigin: Item.Top
            scale: island.scaleFactor
            enabled: false

            Loader {
                id: sample
                anchors.fill: parent
                Component.onCompleted: {
                    const screen = picker.model.previewScreen
                    sample.setSource("qrc:/qt/qml/Torvel/Panel/NotchPanelView.qml", {
                        appState: picker.model.previewStore,
                        model: picker.model.previewIsland,
                        hasNotch: screen.hasNotch,
                        notchHeight: screen.notchHeight,
                        notchW: screen.notchW,
                        screenWidth: screen.screenWidth,
                        menusActive: true,
                        panelHost: null,
                        heightBudget: null,
                        // The sample's mascots move even while the app's panel is hidden; it
                        // shows no tooltips.
                        mascotAnimatesWhilePanelHidden: true,
                        panelTooltipsActive: false
                    })
                }
            }
        }
    }

    Row {
        id: cards
        width: picker.width
        spacing: 10

        Repeater {
            model: [false, true]

            delegate: Rectangle {
                id: card
                required property bool modelData
                readonly property bool current: picker.model.detailedDensity === card.modelData

                objectName: card.modelData ? "pillDensityDetailed" : "pillDensityClean"
                width: (cards.width - cards.spacing) / 2
                height: cardContent.implicitHeight + 20
                radius: 10
                color: palette.base
                border.width: card.current ? 2 : 1
                border.color: card.current ? palette.highlight : palette.mid
                Accessible.role: Accessible.Button
                Accessible.name: picker.model.text(card.modelData ? "pill_density_detailed" : "pill_density_clean", Qt.uiLanguage)
                Accessible.description: picker.model.text(card.modelData ? "pill_density_detailed_desc" : "pill_density_clean_desc", Qt.uiLanguage)
                Accessible.selected: card.current

                Behavior on border.width {
                    enabled: !picker.reduceMotion
                    NumberAnimation { duration: 250; easing.type: Easing.InOutQuad }
                }

                Column {
                    id: cardContent
                    x: 10
                    y: 10
                    width: card.width - 20
                    spacing: 8

                    // The mini pill: a sketch of the closed island, the tool bar only when detailed.
                    Rectangle {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 110
                        height: 26
                        radius: 13
                        color: Qt.rgba(palette.windowText.r, palette.windowText.g, palette.windowText.b, 0.1)

                        Row {
                            anchors.left: parent.left
                            anchors.leftMargin: 10
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 6
                            Rectangle {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 6
                                height: 6
                                radius: 3
                                color: ChromeBridge.color("working")
                            }
                            Rectangle {
                                visible: card.modelData
                                anchors.verticalCenter: parent.verticalCenter
                                width: 24
                                height: 3
                                radius: 1.5
                                color: Qt.rgba(palette.windowText.r, palette.windowText.g, palette.windowText.b, 0.3)
                            }
                        }
                        Text {
                            anchors.right: parent.right
                            anchors.rightMargin: 10
                            anchors.verticalCenter: parent.verticalCenter
                            text: "3"
                            font.pixelSize: 10
                            font.bold: true
                            color: SettingsInk.caption
                        }
                    }
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: picker.model.text(card.modelData ? "pill_density_detailed" : "pill_density_clean", Qt.uiLanguage)
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        font.bold: true
                        color: palette.windowText
                    }
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: picker.model.text(card.modelData ? "pill_density_detailed_desc" : "pill_density_clean_desc", Qt.uiLanguage)
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 3
                        font.pixelSize: 11
                        color: SettingsInk.caption
                    }
                }

                MouseArea {
                    anchors.fill: parent
                    onClicked: picker.model.chooseDensity(card.modelData)
                }
            }
        }
    }
}
