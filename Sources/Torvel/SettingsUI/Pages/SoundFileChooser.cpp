/*
 * Opens a file dialog that offers only audio files and passes the user's answer on to the caller.
 * The name filter is gathered anew from the MIME database for each dialog.
 */
#include "Torvel/SettingsUI/Pages/SoundFileChooser.h"

#include "Torvel/Platform/ModalFileDialog.h"

#include <QFileDialog>
#include <QMimeDatabase>
#include <QStringList>

#include <utility>

namespace torvel {

namespace {

// Every file pattern of the audio types the desktop knows: the generic "audio/*" type.
QString audioFilter() {
    QStringList patterns;
    for (const QMimeType& type : QMimeDatabase().allMimeTypes()) {
        if (type.name().startsWith(QStringLiteral("audio/"))) patterns << type.globPatterns();
    }
    // Audio types can share a pattern, which would otherwise be listed twice.
    patterns.removeDuplicates();
    // Qt takes the patterns from between the parentheses, split at spaces: "(*.mp3 *.wav)".
    return QStringLiteral("(") + patterns.join(QLatin1Char(' ')) + QStringLiteral(")");
}

class DialogSoundFileChooser final : public SoundFileChooser {
public:
    void choose(const std::string& title, QWindow* over, Answer answer) override {
        // `over` is a QWindow and cannot be a widget's parent, so it goes to open() instead.
        auto* dialog = new QFileDialog(nullptr, QString::fromStdString(title));
        dialog->setFileMode(QFileDialog::ExistingFile);
        dialog->setNameFilter(audioFilter());
        ModalFileDialog::open(dialog, over, std::move(answer));
    }
};

} // namespace

SoundFileChooser& SoundFileChooser::production() {
    static DialogSoundFileChooser chooser;
    return chooser;
}

} // namespace torvel
