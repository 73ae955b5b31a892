/*
 * Shows the zip save prompt through a single process-wide object that holds no state: a request
 * builds its own Qt save dialog, starting in TorvelHome's current path, and hands it with the
 * callback to the modal helper.
 */
#include "Torvel/Diagnostics/DiagnosticsSaveChooser.h"

#include "Torvel/Platform/ModalFileDialog.h"
#include "TorvelCore/Support/TorvelHome.h"

#include <QFileDialog>

#include <utility>

namespace torvel {

namespace {

class DialogDiagnosticsSaveChooser final : public DiagnosticsSaveChooser {
public:
    void choose(const std::string& proposedFileName, QWindow* over, Answer answer) override {
        auto* dialog = new QFileDialog(nullptr);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setNameFilter(QStringLiteral("Zip archive (*.zip)"));
        // Completes a name typed without an ending, so "report" comes back as "report.zip".
        dialog->setDefaultSuffix(QStringLiteral("zip"));
        dialog->setDirectory(QString::fromStdString(TorvelHome::current().path));
        dialog->selectFile(QString::fromStdString(proposedFileName));
        ModalFileDialog::open(dialog, over, std::move(answer));
    }
};

} // namespace

DiagnosticsSaveChooser& DiagnosticsSaveChooser::production() {
    static DialogDiagnosticsSaveChooser chooser;
    return chooser;
}

} // namespace torvel
