#pragma once

#include "Torvel/Platform/AccessibilityAnnouncer.h"

#include <QString>

#include <utility>
#include <vector>

namespace torvel::testing {

// Takes the shared announcer's place while it lives and keeps what it was told, in order.
class RecordingAccessibilityAnnouncer : public AccessibilityAnnouncer {
public:
    using Spoken = std::pair<QString, Priority>;

    RecordingAccessibilityAnnouncer() : replaced(AccessibilityAnnouncer::setShared(this)) {}
    RecordingAccessibilityAnnouncer(const RecordingAccessibilityAnnouncer&) = delete;
    RecordingAccessibilityAnnouncer& operator=(const RecordingAccessibilityAnnouncer&) = delete;
    ~RecordingAccessibilityAnnouncer() override { AccessibilityAnnouncer::setShared(replaced); }

    void announce(const QString& text, Priority priority) override { spoken.emplace_back(text, priority); }

    std::vector<Spoken> spoken;

private:
    AccessibilityAnnouncer* replaced;
};

} // namespace torvel::testing
