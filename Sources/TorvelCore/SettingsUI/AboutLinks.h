#pragma once

#include <optional>
#include <string>
#include <string_view>

// The About page's links. Each endpoint is a setting of the build; an empty or malformed one
// forms no link, and the page leaves its row out.
namespace torvel::AboutLinks {

struct Endpoints {
    std::string website;
    std::string creatorPage;
    std::string newIssueForm;  // its path ends in "issues/new"
    std::string supportMail;   // "mailto:" and the address
};

// This build's endpoints: none are set, so the About page shows no help links.
const Endpoints& shipped();

// Whether `text` is an absolute http(s) address with a host.
bool isWebURL(std::string_view text);
// The new-issue form with "template" = "bug_report.yml" and "version" = "<version> (<build>)".
std::optional<std::string> bugReportURL(std::string_view newIssueForm, std::string_view version, std::string_view build);
// A mail to the support address with the subject, and the body when there is one.
std::optional<std::string> mailURL(std::string_view supportMail, std::string_view subject, std::string_view body);

// Query text with everything but the unreserved characters percent-encoded.
std::string percentEncoded(std::string_view text);

} // namespace torvel::AboutLinks
