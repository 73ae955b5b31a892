#pragma once

#include <functional>
#include <optional>
#include <string>

class QFileDialog;
class QWindow;

namespace torvel {

// A file dialog shown over a window, modal to it, whose one answer is the file chosen or none.
class ModalFileDialog {
public:
    using Answer = std::function<void(std::optional<std::string> path)>;

    // Takes the dialog (it deletes itself once closed) and opens it; `over` may be null.
    static void open(QFileDialog* dialog, QWindow* over, Answer answer);
};

} // namespace torvel
