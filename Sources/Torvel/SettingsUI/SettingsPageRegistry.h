#pragma once

#include "TorvelCore/SettingsUI/SettingsPage.h"

#include <QUrl>

namespace torvel {

// Which view the settings shell shows for each page: a QML file of the app's view modules. A page
// built elsewhere drops in by naming its file here.
namespace SettingsPageRegistry {

QUrl source(SettingsPage page);

} // namespace SettingsPageRegistry

} // namespace torvel
