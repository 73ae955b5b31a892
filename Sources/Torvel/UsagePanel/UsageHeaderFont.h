#pragma once

#include "TorvelCore/UsagePanel/TextMeasurer.h"

#include <QFont>
#include <QString>

namespace torvel {

// The fonts the usage area measures its texts with, the same Geist faces it draws them in (Geist
// Mono for the figures), each made once per size and weight and kept for the whole run. Main
// thread only.
class UsageHeaderFont : public TextMeasurer {
public:
    static const UsageHeaderFont& shared();

    // The face for a size and a weight name; the cache key is the size as decimal text, a hyphen
    // and the weight ("10.0-medium").
    static const QFont& face(double size, const QString& weight, bool monospaced = false);
    static QString cacheKey(double size, const QString& weight, bool monospaced);

    double width(std::string_view text, const TextFace& face) const override;
    // The picker's chevron: our square symbol drawn 8 points high.
    double chevronWidth() const override;
};

} // namespace torvel
