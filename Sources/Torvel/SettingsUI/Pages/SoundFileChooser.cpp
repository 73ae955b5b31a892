#include "Torvel/SettingsUI/Pages/SoundFileChooser.h"

#include <QFileDialog>
#include <QMimeDatabase>
#include <QStringList>

namespace torvel {

namespace {

// Every file pattern of the audio types the desktop knows: the generic "audio/*" type.
QString audioFilter() {
    QStringList patterns;
    for (const QMimeType& type : QMimeDatabase().allMimeTypes()) {
        if (type.name().startsWith(QStringLiteral("audio/"))) patterns << type.globPatterns();
    }
    patterns.removeDuplicates();
    return QStringLiteral("(") + patterns.join(QLatin1Char(' ')) + QStringLiteral(")");
}

class DialogSoundFileChooser final : public SoundFileChooser {
public:
    void choose(const std::string& title, QWindow* over, Answer answer) override {
        auto* dialog = new QFileDialog(nullptr, QString::fromStdString(title));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setFileMode(QFileDialog::ExistingFile);
        dialog->setNameFilter(audioFilter());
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

SoundFileChooser& SoundFileChooser::production() {
    static DialogSoundFileChooser chooser;
    return chooser;
}

} // namespace torvel
