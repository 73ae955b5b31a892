#include "Torvel/SettingsUI/Mascots/FolderChooser.h"

#include <QFileDialog>

#include <memory>

namespace torvel {

namespace {

class DialogFolderChooser final : public FolderChooser {
public:
    void choose(const std::string& prompt, QWindow* over, Answer answer) override {
        auto* dialog = new QFileDialog(nullptr, QString::fromStdString(prompt));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
        dialog->setLabelText(QFileDialog::Accept, QString::fromStdString(prompt));
        dialog->setWindowModality(Qt::WindowModal);
        if (over) {
            dialog->winId();
            if (QWindow* handle = dialog->windowHandle()) handle->setTransientParent(over);
        }
        auto answered = std::make_shared<bool>(false);
        QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [answer, answered](const QString& folder) {
            *answered = true;
            answer(folder.toStdString());
        });
        QObject::connect(dialog, &QDialog::finished, dialog, [answer, answered](int) {
            if (!*answered) answer(std::nullopt);
        });
        dialog->open();
    }
};

} // namespace

FolderChooser& FolderChooser::production() {
    static DialogFolderChooser chooser;
    return chooser;
}

} // namespace torvel
