/*
 * Opens a file dialog without blocking the caller and reports the outcome later through one
 * callback.
 */
#include "Torvel/Platform/ModalFileDialog.h"

#include <QFileDialog>
#include <QWindow>

#include <memory>

namespace torvel {

void ModalFileDialog::open(QFileDialog* dialog, QWindow* over, Answer answer) {
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    if (over) {
        // Asking for the id forces the native window to be created; before that windowHandle can
        // be null and there is nothing to tie to the other window.
        dialog->winId();
        if (QWindow* handle = dialog->windowHandle()) handle->setTransientParent(over);
    }
    // A chosen file answers once; closing without one answers none.
    auto answered = std::make_shared<bool>(false);
    // The flag is shared by pointer because each handler keeps its own copy of its captures.
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [answer, answered](const QString& file) {
        *answered = true;
        answer(file.toStdString());
    });
    QObject::connect(dialog, &QDialog::finished, dialog, [answer, answered](int) {
        if (!*answered) answer(std::nullopt);
    });
    dialog->open();
}

} // namespace torvel
