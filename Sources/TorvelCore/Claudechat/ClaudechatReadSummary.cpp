#include "TorvelCore/Claudechat/ClaudechatReadSummary.h"

#include <array>

namespace torvel {

namespace {

using Store = ClaudechatReadSummary::Store;
using Shape = ClaudechatReadSummary::Shape;

constexpr std::array<Store, 3> allStores{Store::decoded, Store::absent, Store::undecodable};
constexpr std::array<Shape, 4> allShapes{Shape::old, Shape::new_, Shape::unknown, Shape::conversationStore};

} // namespace

std::string_view rawValue(Store store) {
    switch (store) {
    case Store::decoded: return "decoded";
    case Store::absent: return "absent";
    case Store::undecodable: return "undecodable";
    }
    return "absent";
}

std::string_view rawValue(Shape shape) {
    switch (shape) {
    case Shape::old: return "old";
    case Shape::new_: return "new";
    case Shape::unknown: return "unknown";
    case Shape::conversationStore: return "conversation-store";
    }
    return "unknown";
}

template <>
std::optional<Store> fromRaw<Store>(std::string_view raw) {
    for (const Store store : allStores) {
        if (rawValue(store) == raw) return store;
    }
    return std::nullopt;
}

template <>
std::optional<Shape> fromRaw<Shape>(std::string_view raw) {
    for (const Shape shape : allShapes) {
        if (rawValue(shape) == raw) return shape;
    }
    return std::nullopt;
}

std::string ClaudechatReadSummary::logLine() const {
    const auto n = [](std::int64_t value) { return std::to_string(value); };
    std::string line = "claudechat read: store=" + std::string(rawValue(store));
    if (store == Store::decoded) {
        line += " shape=" + std::string(rawValue(shape)) + " queries=" + n(queries) + " transcripts(tree=" +
                n(treeTranscripts) + " hub=" + n(hubTranscripts) + " hubRejected=" + n(hubRejected) +
                " store=" + n(storeTranscripts) + ") conversationStore(meta=" + n(storeMeta) + " trees=" +
                n(storeTrees) + " aged=" + n(storeAged) + " skipped=" + n(storeSkipped) + ") listRows=" +
                n(listRows) + " rowOnly=" + n(rowOnly) + " qualifying=" + n(qualifying) + " fresh=" + n(fresh) +
                " running=" + n(running) + " archivedSkipped=" + n(archivedSkipped);
    }
    line += " window=" + n(windowMinutes) + "m";
    if (signedOut) line += " signedOut=1";
    return line;
}

} // namespace torvel
