import QtQuick
import Torvel.Chrome

// The cross that takes a card out of the needs-you zone.
DismissButton {
    zone: "needsYou"
}
