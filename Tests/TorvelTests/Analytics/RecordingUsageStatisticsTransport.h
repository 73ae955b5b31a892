#pragma once

#include "Torvel/Analytics/UsageStatistics.h"
#include "Torvel/Analytics/UsageStatisticsTransport.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace torvel::testing {

// Keeps every body posted and answers only when the test says so; nothing leaves the process.
class RecordingUsageStatisticsTransport final : public UsageStatisticsTransport {
public:
    struct Post {
        std::string body;
        Answer answer;
        bool cancelled = false;
    };

    Cancel post(const std::string& body, Answer answer) override {
        posts.push_back(std::make_shared<Post>(Post{body, std::move(answer)}));
        std::weak_ptr<Post> posted = posts.back();
        return [posted] {
            if (const auto post = posted.lock()) post->cancelled = true;
        };
    }

    // Answers the post at `index` as the service would; a cancelled one is never answered.
    void answer(std::size_t index, std::optional<int> status) {
        const std::shared_ptr<Post>& post = posts.at(index);
        if (!post->cancelled && post->answer) std::exchange(post->answer, nullptr)(status);
    }

    std::vector<std::string> bodies() const {
        std::vector<std::string> all;
        for (const auto& post : posts) all.push_back(post->body);
        return all;
    }

    std::vector<std::shared_ptr<Post>> posts;
};

// A statistics object over the given defaults whose pings this transport records.
inline std::unique_ptr<UsageStatistics> recordedStatistics(
    std::shared_ptr<UserDefaults> defaults, bool buildAllowsSending,
    std::shared_ptr<RecordingUsageStatisticsTransport> transport = std::make_shared<RecordingUsageStatisticsTransport>(),
    std::function<TimePoint()> clock = [] { return WallClock::now(); }) {
    return std::make_unique<UsageStatistics>(
        [defaults] { return defaults; }, std::move(transport),
        [] { return UsageStatisticsFacts{"2.1.0", "412", "14.6.1", "en_US"}; }, buildAllowsSending, 0, std::move(clock));
}

} // namespace torvel::testing
