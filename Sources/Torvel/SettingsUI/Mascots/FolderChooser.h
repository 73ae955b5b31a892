#pragma once

#include <QWindow>

#include <functional>
#include <optional>
#include <string>

namespace torvel {

// Asks the user for one folder. Answers later, on the main thread: its path, or none when the user
// cancelled. Never runs a nested event loop.
class FolderChooser {
public:
    using Answer = std::function<void(std::optional<std::string> path)>;

    virtual ~FolderChooser() = default;
    // `prompt` names the confirm button.
    virtual void choose(const std::string& prompt, QWindow* over, Answer answer) = 0;

    // A folder dialog, modal to the window it is opened over.
    static FolderChooser& production();
};

} // namespace torvel
