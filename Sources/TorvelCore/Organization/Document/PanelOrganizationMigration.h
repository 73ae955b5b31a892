#pragma once

#include "TorvelCore/Organization/Document/OrganizationEnvelope.h"
#include "TorvelCore/Organization/Document/OrganizationMigrationInput.h"

// The one-time translation of the legacy arrangement into the organisation document. Pure and
// total; the result is not yet folded.
namespace torvel::PanelOrganizationMigration {

// What cannot be translated is dropped, or, for a card home, set aside as an inactive legacy home.
OrganizationEnvelope migrate(const OrganizationMigrationInput& input);

} // namespace torvel::PanelOrganizationMigration
