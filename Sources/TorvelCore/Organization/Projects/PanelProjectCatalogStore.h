#pragma once

#include "TorvelCore/Organization/Projects/PanelProjectCatalog.h"
#include "TorvelCore/Settings/UserDefaults.h"

#include <string_view>

// The project catalogue in the user defaults, as compact JSON with sorted keys.
namespace torvel::PanelProjectCatalogStore {

inline constexpr std::string_view catalogKey = "panelProjectCatalogV1";

// The stored catalogue, every evidence not yet validated in this run; empty when the key is
// missing or any part of it does not read.
PanelProjectCatalog load(const UserDefaults& defaults);

// Writes only when the bytes differ; true when the key holds the catalogue's bytes afterwards.
bool save(const PanelProjectCatalog& catalog, UserDefaults& defaults);

} // namespace torvel::PanelProjectCatalogStore
