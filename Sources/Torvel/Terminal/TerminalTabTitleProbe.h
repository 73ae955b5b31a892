#pragma once

#include "Torvel/Terminal/TerminalTabTitleReadResult.h"

#include <memory>
#include <string>
#include <vector>

namespace torvel {

// Reads every tab's custom title. Slow (it asks another program), so only called off the main thread.
class TerminalTabTitleProbe {
public:
    virtual ~TerminalTabTitleProbe() = default;
    virtual TerminalTabTitleReadResult readTitles() const = 0;

    // The probe of this system. The scripted terminal whose titles it reads does not run on
    // Linux, so it always answers `terminalNotRunning` and the cards keep their other names.
    static std::shared_ptr<const TerminalTabTitleProbe> system();

    // The listing's rows ("tty", unit separator, "title", one per line) as titles: rows without
    // a separator, a tty outside "/dev/" or a blank title are dropped.
    static std::vector<TerminalTabTitle> parse(const std::string& output);
};

} // namespace torvel
