/*
 * Binds the document model to the shared desktop opener, leaving only the parent open.
 */
#include "Torvel/SettingsUI/Documents/DocumentsViewTypes.h"

#include "Torvel/Platform/DesktopOpener.h"

namespace torvel {

LiveLegalDocumentModel::LiveLegalDocumentModel(QObject* parent) : LegalDocumentModel(&DesktopOpener::desktop(), parent) {}

} // namespace torvel
