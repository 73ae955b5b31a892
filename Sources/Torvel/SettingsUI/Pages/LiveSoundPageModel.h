#pragma once

#include "Torvel/SettingsUI/Pages/SoundPageModel.h"

namespace torvel {

// The Sound page's model over the running app: the one the settings window's page makes.
class LiveSoundPageModel : public SoundPageModel {
    Q_OBJECT

public:
    explicit LiveSoundPageModel(QObject* parent = nullptr) : SoundPageModel(Host::production(), parent) {}
};

} // namespace torvel
