#pragma once

#include <QString>
#include <QUrl>

#include <optional>
#include <vector>

// The app's own icon as the About page shows it: looked up once per run; without one the view
// draws the island's face instead.
namespace torvel::AppLogo {

// The first candidate (a resource path or a file) that loads as an image, as a URL a view can show.
std::optional<QUrl> resolveIcon(const std::vector<QString>& candidates);

// The app's icon among its compiled-in resources, resolved on first use and kept for the run.
const std::optional<QUrl>& resolvedIcon();

} // namespace torvel::AppLogo
