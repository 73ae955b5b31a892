#pragma once

#include "Torvel/Analytics/UsageStatistics.h"
#include "Torvel/Onboarding/CardWindowController.h"
#include "Torvel/WhatsNew/WhatsNewCardModel.h"
#include "Torvel/WhatsNew/WhatsNewDisclosureRecorder.h"
#include "TorvelCore/WhatsNew/WhatsNewEntry.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace torvel {

// The What's New window: one entry's highlights, its release notes and, where statistics can be
// sent, their disclosure, which closing the window records as seen.
class WhatsNewWindow : public CardWindowController {
    Q_OBJECT

public:
    // The release-notes document; none when the app ships without one.
    using ReadReleaseNotes = std::function<std::optional<std::string>()>;

    WhatsNewWindow(UsageStatistics* statistics, ReadReleaseNotes readReleaseNotes, QObject* parent = nullptr);

    static WhatsNewWindow& shared();

    // The running build's section, else the unreleased one; `loaded` runs on the main thread.
    void loadReleaseNotes(std::function<void()> loaded);
    // Opens a window for the entry, or raises the open one, which keeps its content.
    void show(const WhatsNewEntry& entry);

    const std::optional<std::string>& releaseNotes() const { return notes; }
    const WhatsNewDisclosureRecorder& disclosure() const { return recorder; }
    WhatsNewCardModel* model() const { return cardModel.get(); }

    // Hands the usage offer a way to restart the store's projects watcher; set by the launch.
    std::function<void()> rearmUsageWatch = [] {};

protected:
    QSize contentSize() const override { return {580, 360}; }
    QString windowTitle() const override;
    QUrl contentSource() const override;
    QVariantMap contentProperties() override;
    void windowWillClose() override { recorder.windowClosed(); }

private:
    UsageStatistics* statistics = nullptr;
    ReadReleaseNotes readReleaseNotes;
    std::optional<WhatsNewEntry> entry;
    std::optional<std::string> notes;
    WhatsNewDisclosureRecorder recorder;
    std::unique_ptr<WhatsNewCardModel> cardModel;
};

} // namespace torvel
