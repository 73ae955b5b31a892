/*
 * Forms the web and mail addresses behind the About page's links from an endpoint and the texts to
 * fill in. Both builders check the endpoint first and return nothing if a query cannot simply be
 * appended to it. The texts then pass through percentEncoded, so a "&" or "#" inside a version or
 * subject cannot start a parameter or a fragment.
 */
#include "TorvelCore/SettingsUI/AboutLinks.h"

namespace torvel::AboutLinks {

const Endpoints& shipped() {
    static const Endpoints endpoints;
    return endpoints;
}

bool isWebURL(std::string_view text) {
    for (const std::string_view scheme : {std::string_view("https://"), std::string_view("http://")}) {
        if (!text.starts_with(scheme)) continue;
        const std::string_view rest = text.substr(scheme.size());
        const std::size_t hostEnd = rest.find_first_of("/?#");
        const std::string_view host = rest.substr(0, hostEnd);
        return !host.empty() && host.find_first_of(" \t\r\n") == std::string_view::npos;
    }
    return false;
}

std::string percentEncoded(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : text) {
        // A plain char may be signed; the cast keeps bytes from 0x80 up in 128–255, so the shifted
        // value stays a valid index into hex. The UTF-8 bytes of "é" become "%C3%A9".
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
                                byte == '-' || byte == '.' || byte == '_' || byte == '~';
        if (unreserved) {
            encoded.push_back(c);
        } else {
            encoded.push_back('%');
            encoded.push_back(hex[byte >> 4]);
            encoded.push_back(hex[byte & 0x0F]);
        }
    }
    return encoded;
}

std::optional<std::string> bugReportURL(std::string_view newIssueForm, std::string_view version, std::string_view build) {
    if (!isWebURL(newIssueForm) || newIssueForm.find_first_of("?#") != std::string_view::npos) return std::nullopt;
    // Version "1.2" and build "34" give "1.2 (34)", sent as "1.2%20%2834%29".
    const std::string versionText = std::string(version) + " (" + std::string(build) + ")";
    return std::string(newIssueForm) + "?template=bug_report.yml&version=" + percentEncoded(versionText);
}

std::optional<std::string> mailURL(std::string_view supportMail, std::string_view subject, std::string_view body) {
    std::string_view address = supportMail;
    if (address.starts_with("mailto:")) address.remove_prefix(7);
    if (address.empty() || address.find('@') == std::string_view::npos ||
        address.find_first_of(" ?#&\t\r\n") != std::string_view::npos)
        return std::nullopt;
    std::string url = "mailto:" + std::string(address) + "?subject=" + percentEncoded(subject);
    if (!body.empty()) url += "&body=" + percentEncoded(body);
    return url;
}

} // namespace torvel::AboutLinks
