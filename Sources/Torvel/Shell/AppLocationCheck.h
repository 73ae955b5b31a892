#pragma once

// Whether the app should ask to be moved out of the place it runs from.
namespace torvel::AppLocationCheck {

// Never on Linux: the app is installed by a package manager or built in place, and there is no
// Applications folder to move it to; a read-only install (an image, an immutable /usr) is
// deliberate, so asking to copy it elsewhere would be wrong.
bool needsMoveNote();

} // namespace torvel::AppLocationCheck
