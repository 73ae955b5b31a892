#include "Torvel/Diagnostics/DiagnosticsSaveChooser.h"

#include "TorvelCore/Support/TorvelHome.h"

#include <QFileDialog>

#include <memory>

namespace torvel {

namespace {

class DialogDiagnosticsSaveChooser final : public DiagnosticsSaveChooser {
public:
    void choose(const std::string& proposedFileName, QWindow* over, Answer answer) override {
        auto* dialog = new QFileDialog(nullptr);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setNameFilter(QStringLiteral("Zip archive (*.zip)"));
        dialog->setDefaultSuffix(QStringLiteral("zip"));
        dialog->setDirectory(QString::fromStdString(TorvelHome::current().path));
        dialog->selectFile(QString::fromStdString(proposedFileName));
        dialog->setWindowModality(Qt::WindowModal);
        if (over) {
            dialog->winId();
            if (QWindow* handle = dialog->windowHandle()) handle->setTransientParent(over);
        }
        auto answered = std::make_shared<bool>(false);
        QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [answer, answered](const QString& file) {
            *answered = true;
            answer(file.toStdString());
        });
        QObject::connect(dialog, &QDialog::finished, dialog, [answer, answered](int) {
            if (!*answered) answer(std::nullopt);
        });
        dialog->open();
    }
};

} // namespace

DiagnosticsSaveChooser& DiagnosticsSaveChooser::production() {
    static DialogDiagnosticsSaveChooser chooser;
    return chooser;
}

} // namespace torvel
