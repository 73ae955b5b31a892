#pragma once

#include <QWindow>

#include <functional>
#include <optional>
#include <string>

namespace torvel {

// Asks where the diagnostics archive goes. Answers later, on the main thread: the chosen path,
// or none when the user cancelled. Never runs a nested event loop.
class DiagnosticsSaveChooser {
public:
    using Answer = std::function<void(std::optional<std::string> path)>;

    virtual ~DiagnosticsSaveChooser() = default;
    virtual void choose(const std::string& proposedFileName, QWindow* over, Answer answer) = 0;

    // A save dialog for zip archives, modal to the window it is opened over.
    static DiagnosticsSaveChooser& production();
};

} // namespace torvel
