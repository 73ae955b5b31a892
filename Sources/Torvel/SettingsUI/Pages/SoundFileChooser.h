#pragma once

#include <QPointer>
#include <QWindow>

#include <functional>
#include <optional>
#include <string>

namespace torvel {

// Asks the user for one audio file. Answers later, on the main thread: the path, or none when
// the user cancelled. Never runs a nested event loop.
class SoundFileChooser {
public:
    using Answer = std::function<void(std::optional<std::string> path)>;

    virtual ~SoundFileChooser() = default;
    virtual void choose(const std::string& title, QWindow* over, Answer answer) = 0;

    // A file dialog, modal to the window it is opened over.
    static SoundFileChooser& production();
};

} // namespace torvel
