/*
 * Answers the views' calls about the blind notice by asking a default-built ClaudeBlindNoticePlan,
 * with the text lookup of the language passed in; the wording and the opacity rule stay in the
 * plan, and the bridge keeps no state.
 */
#include "Torvel/ClaudeApp/ClaudeAppBridge.h"

#include "Torvel/ClaudeApp/ClaudeBlindNoticePlan.h"

namespace torvel {

namespace {

// Takes the wanted text as a pointer to a plan member, so the four text methods share one path
// through lookup and string conversion.
QString words(std::string (ClaudeBlindNoticePlan::*of)(const TextLookup&) const, const QString& language) {
    return QString::fromStdString((ClaudeBlindNoticePlan().*of)(textLookupIn(language.toStdString())));
}

} // namespace

QString ClaudeAppBridge::blindNoticeTitle(const QString& language) const {
    return words(&ClaudeBlindNoticePlan::title, language);
}

QString ClaudeAppBridge::blindNoticeSentence(const QString& language) const {
    return words(&ClaudeBlindNoticePlan::sentence, language);
}

QString ClaudeAppBridge::blindNoticeSpoken(const QString& language) const {
    return words(&ClaudeBlindNoticePlan::spokenStatement, language);
}

QString ClaudeAppBridge::blindNoticeDismissLabel(const QString& language) const {
    return words(&ClaudeBlindNoticePlan::dismissLabel, language);
}

double ClaudeAppBridge::blindNoticeCloseOpacity(bool hovering) const {
    return ClaudeBlindNoticePlan::closeOpacity(hovering);
}

} // namespace torvel
