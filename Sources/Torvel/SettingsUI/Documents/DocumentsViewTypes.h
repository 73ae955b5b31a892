#pragma once

#include "Torvel/SettingsUI/Documents/LegalDocumentModel.h"

#include <QtQml/qqml.h>

namespace torvel {

// The model as the view sees it through the live model below.
struct LegalDocumentModelForeign {
    Q_GADGET
    QML_FOREIGN(torvel::LegalDocumentModel)
    QML_ANONYMOUS
};

// A document's blocks whose links open through the desktop.
class LiveLegalDocumentModel : public torvel::LegalDocumentModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(LegalDocumentModel)

public:
    explicit LiveLegalDocumentModel(QObject* parent = nullptr);
};

} // namespace torvel
