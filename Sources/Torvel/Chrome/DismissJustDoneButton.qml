import QtQuick
import Torvel.Chrome

// The cross that takes a card out of the just-done block.
DismissButton {
    zone: "justDone"
}
