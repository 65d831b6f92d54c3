// The two call logs beside the program file: LINEGLOW.RI (one line per incoming call) and
// LINEGLOW.DCD (one line per connection, written when it is accepted and completed when the
// carrier goes). Lines end with CR LF; files are only ever appended to.
#pragma once

#include <set>
#include <string>

#include "monitor/shared_record.h"
#include "platform/system.h"

namespace lg {

class CallLog {
public:
    CallLog(System& system, Clock& clock);

    // Called by the sampling tick while "Log RI" is 1.
    void RingStep(SharedRecord& shared, bool ri, bool previousRi);
    // Called by the sampling tick while "Log DCD" is 1.
    void ConnectionStep(SharedRecord& shared, bool dcd);

    std::string ringLogPath() const;
    std::string connectionLogPath() const;

private:
    std::string logPath(const char* extension) const;
    // Appends text as one piece; on failure the file is cut back to its former length and the
    // failure is reported once per file. True when everything was written.
    bool append(const std::string& path, const std::string& text);
    // True when the last line of the file (an empty file counts as an empty line) is shorter
    // than 40 characters, so that a new entry must start with a line end.
    bool lastLineIsShort(const std::string& path, bool& exists);
    std::string disconnectText(const SharedRecord& shared, std::uint32_t now) const;

    System& system_;
    Clock& clock_;
    std::set<std::string> reported_;
};

}  // namespace lg
