/*
 * Supplies one shared system probe, which reads nothing and reports that the terminal is not
 * running, and a parser that turns listing text into titles without asking any program.
 */
#include "Torvel/Terminal/TerminalTabTitleProbe.h"

#include "Torvel/Shell/StandInLog.h"
#include "TorvelCore/Text/Text.h"

namespace torvel {
namespace {

class SystemTerminalTabTitleProbe final : public TerminalTabTitleProbe {
public:
    TerminalTabTitleReadResult readTitles() const override {
        logStandInOnce("Terminal.app tab-title probe");
        return TerminalTabTitleReadResult::terminalNotRunning();
    }
};

} // namespace

std::shared_ptr<const TerminalTabTitleProbe> TerminalTabTitleProbe::system() {
    static const auto probe = std::make_shared<const SystemTerminalTabTitleProbe>();
    return probe;
}

std::vector<TerminalTabTitle> TerminalTabTitleProbe::parse(const std::string& output) {
    constexpr char separator = '\x1f';
    std::vector<TerminalTabTitle> titles;
    std::size_t start = 0;
    // A start equal to the size yields one empty line, which is dropped; the next start lies past
    // the size and ends the loop.
    while (start <= output.size()) {
        std::size_t end = output.find_first_of("\r\n", start);
        if (end == std::string::npos) end = output.size();
        const std::string line = output.substr(start, end - start);
        start = end + 1;
        // Treats "\r\n" as one line break.
        if (end < output.size() && output[end] == '\r' && start < output.size() && output[start] == '\n') ++start;
        const auto split = line.find(separator);
        if (line.empty() || split == std::string::npos) continue;
        const std::string tty = Text::trimmedSpacesAndTabs(line.substr(0, split));
        // Only the tty is trimmed. The split is at the first separator, so the title keeps its
        // spaces and any later separators.
        const std::string title = line.substr(split + 1);
        if (tty.rfind("/dev/", 0) != 0 || Text::isBlank(title)) continue;
        titles.push_back(TerminalTabTitle{tty, title});
    }
    return titles;
}

} // namespace torvel
