#pragma once

#include "Torvel/L10n/L10n.h"
#include "Torvel/List/Progress/SubagentProgressModel.h"
#include "Torvel/Platform/MotionPreference.h"
#include "Torvel/SettingsUI/Pages/CardsPageModel.h"
#include "Torvel/SettingsUI/Pages/ClaudeAppMasterSectionModel.h"
#include "Torvel/SettingsUI/Pages/IslandPanelPageModel.h"
#include "Torvel/SettingsUI/Pages/NotificationsPageModel.h"
#include "Torvel/SettingsUI/Pages/ShortcutRunSectionModel.h"
#include "Torvel/SettingsUI/Pickers/NotchPreviewWallpaperView.h"
#include "Torvel/Shell/QuietState.h"
#include "TorvelCore/Status/Progress/SubagentProgress.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace torvel {

// The pages' models as the views see them through the live models below.
struct NotificationsPageModelForeign {
    Q_GADGET
    QML_FOREIGN(torvel::NotificationsPageModel)
    QML_ANONYMOUS
};

struct IslandPanelPageModelForeign {
    Q_GADGET
    QML_FOREIGN(torvel::IslandPanelPageModel)
    QML_ANONYMOUS
};

struct CardsPageModelForeign {
    Q_GADGET
    QML_FOREIGN(torvel::CardsPageModel)
    QML_ANONYMOUS
};

struct ClaudeAppMasterSectionModelForeign {
    Q_GADGET
    QML_FOREIGN(torvel::ClaudeAppMasterSectionModel)
    QML_ANONYMOUS
};

// The Notifications, Panel and Cards pages' models over the running app, as the views make them.
class LiveNotificationsPageModel : public torvel::NotificationsPageModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(NotificationsPageModel)

public:
    explicit LiveNotificationsPageModel(QObject* parent = nullptr)
        : NotificationsPageModel(&L10n::shared(), &QuietState::shared(), parent) {}
};

struct ShortcutRunSectionModelForeign {
    Q_GADGET
    QML_FOREIGN(torvel::ShortcutRunSectionModel)
    QML_ANONYMOUS
};

class LiveShortcutRunSectionModel : public torvel::ShortcutRunSectionModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(ShortcutRunSectionModel)

public:
    explicit LiveShortcutRunSectionModel(QObject* parent = nullptr)
        : ShortcutRunSectionModel(&L10n::shared(), Services::production(), parent) {}
};

class LiveIslandPanelPageModel : public torvel::IslandPanelPageModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(IslandPanelPageModel)

public:
    explicit LiveIslandPanelPageModel(QObject* parent = nullptr) : IslandPanelPageModel(Services::production(), parent) {}
};

class LiveCardsPageModel : public torvel::CardsPageModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(CardsPageModel)

public:
    explicit LiveCardsPageModel(QObject* parent = nullptr) : CardsPageModel(&L10n::shared(), &MotionPreference::shared(), parent) {
        auto* sample = new SubagentProgressModel(this);
        sample->setProgress(previewProgress(), 0, false);
        setSampleProgress(sample);
    }

    // Two subagents of one batch, the first finished and the second running.
    static const SubagentProgress& previewProgress() {
        static const SubagentProgress progress = [] {
            SubagentProgress ledger(ProgressScope::assignment, "preview");
            std::vector<ProgressEntry> entries(2);
            for (std::size_t child = 0; child < entries.size(); ++child) {
                entries[child].key = {"preview", std::to_string(child), "preview"};
                entries[child].work = "preview";
            }
            entries[0].outcome = ProgressOutcome::completed;
            entries[1].outcome = ProgressOutcome::running;
            ledger.seedRetained(entries);
            return ledger;
        }();
        return progress;
    }
};

class LiveClaudeAppMasterSectionModel : public torvel::ClaudeAppMasterSectionModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(ClaudeAppMasterSectionModel)

public:
    explicit LiveClaudeAppMasterSectionModel(QObject* parent = nullptr)
        : ClaudeAppMasterSectionModel(Services::production(), parent) {}
};

struct NotchPreviewWallpaperViewForeign {
    Q_GADGET
    QML_FOREIGN(torvel::NotchPreviewWallpaperView)
    QML_NAMED_ELEMENT(NotchPreviewWallpaper)
};

struct NotchPreviewWallpaperStoreForeign {
    Q_GADGET
    QML_FOREIGN(torvel::NotchPreviewWallpaperStore)
    QML_NAMED_ELEMENT(NotchPreviewWallpaperStore)
    QML_UNCREATABLE("The previews share one store.")
};

} // namespace torvel
