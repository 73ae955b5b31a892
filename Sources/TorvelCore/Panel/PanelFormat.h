#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace torvel::PanelFormat {

// Fills a wording format with text arguments: "%@" takes the next argument, "%1$@", "%2$@"...
// take that argument (a translation may reorder them) and "%%" is a percent sign. A placeholder
// past the given arguments reads as empty text, extra arguments are ignored, and any other "%"
// sequence stays as written.
std::string format(std::string_view format, const std::vector<std::string>& arguments);

} // namespace torvel::PanelFormat
