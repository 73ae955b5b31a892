#pragma once

#include "TorvelCore/Cowork/CoworkCloudTaskList.h"

#include <variant>

namespace torvel {

// What can be said of the cloud tasks after a read of the desktop store.
struct CoworkCloudReading {
    // Nothing can be said: the store is unreadable, or the user is signed out.
    struct Silent {
        bool operator==(const Silent&) const = default;
    };

    // A list when the cache was decoded or is known to be absent.
    std::variant<CoworkCloudTaskList, Silent> value = Silent{};

    static CoworkCloudReading list(CoworkCloudTaskList list) { return {std::move(list)}; }
    static CoworkCloudReading silent() { return {Silent{}}; }

    const CoworkCloudTaskList* taskList() const { return std::get_if<CoworkCloudTaskList>(&value); }

    bool operator==(const CoworkCloudReading&) const = default;
};

} // namespace torvel
