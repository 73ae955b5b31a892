#pragma once

#include "Torvel/Platform/DesktopOpener.h"

#include <vector>

namespace torvel::testing {

// A desktop opener that records the links it was handed and the files it was asked to show.
class RecordingOpener final : public DesktopOpener {
public:
    void openURL(const QUrl& url) override { opened.push_back(url); }
    void reveal(const QString& path) override { revealed.push_back(path); }
    std::vector<QUrl> opened;
    std::vector<QString> revealed;
};

} // namespace torvel::testing
