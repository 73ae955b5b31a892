/*
 * Reads the release notes through the caller's background runner and posts the outcome back to the
 * main executor.
 */
#include "TorvelCore/SettingsUI/ChangelogLoader.h"

namespace torvel::ChangelogLoader {

std::optional<std::string> text(const std::vector<std::string>& candidates, const BundledText::ReadFile& readFile) {
    return BundledText::firstText(candidates, readFile);
}

void loadText(Read read, const Background& background, MainExecutor& main,
              std::function<void(std::optional<std::string>)> loaded) {
    // `main` is captured by reference, so it must outlive the queued work. An empty `read` still
    // posts a call to `loaded`, with none.
    background([read = std::move(read), &main, loaded = std::move(loaded)]() mutable {
        std::optional<std::string> result = read ? read() : std::nullopt;
        main.post([loaded = std::move(loaded), result = std::move(result)]() mutable { loaded(std::move(result)); });
    });
}

} // namespace torvel::ChangelogLoader
