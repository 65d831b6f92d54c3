// The two call logs beside the program file: LINEGLOW.RI (one line per incoming call) and
// LINEGLOW.DCD (one line per connection, written when it is accepted and completed when the
// carrier goes). Lines end with CR LF; files are only ever appended to, and an entry is in the
// file whole or not at all: a disconnect part that cannot be written takes its connect part
// back with it.
//
// A run that ends during a connection in order (its close, a signal) writes the connection's
// end as it is then. One that is killed, or loses its power, leaves the first part alone at the
// end of LINEGLOW.DCD; the next run finishes it with kEndNotSeen, unless another running
// Lineglow is still logging it (it holds a lock on the entry's first byte while it does).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "monitor/failure_spell.h"
#include "monitor/shared_record.h"
#include "platform/files.h"
#include "platform/system.h"

namespace lg {

// What follows the first part of a connection whose end no run saw.
constexpr const char* kEndNotSeen = "  End not seen (Lineglow stopped during the call)";

class CallLog {
  public:
    CallLog(System& system, Clock& clock, Files& files);

    // Called by the sampling tick while "Log RI" is 1.
    void RingStep(SharedRecord& shared, bool ri, bool previousRi);
    // Called by the sampling tick while "Log DCD" is 1.
    void ConnectionStep(SharedRecord& shared, bool dcd);
    // The program ends during a connection: its end is written as it is now, as if the carrier
    // went (nothing while no first part was written).
    void EndConnection(SharedRecord& shared);
    // At the start of a run: finishes a connection that an earlier run left without its end.
    void FinishLeftConnection();

    std::string ringLogPath() const;
    std::string connectionLogPath() const;

  private:
    std::string logPath(const char* extension) const;
    // Appends text as one piece; whatever part of it reached the file is taken back on
    // failure, which is reported once per spell of failures of that file.
    AppendResult append(const std::string& path, const std::string& text);
    // True when the last line of the file (an empty file counts as an empty line) is shorter
    // than 40 characters, so that a new entry must start with a line end.
    bool lastLineIsShort(const std::string& path, bool& exists);
    std::string disconnectText(const SharedRecord& shared, std::uint32_t now) const;
    void writeDisconnect(SharedRecord& shared);

    System& system_;
    Clock& clock_;
    Files& files_;
    std::map<std::string, FailureSpell> failures_;
    AppendResult connectPart_;  // the first part of the connection being logged
    std::unique_ptr<HeldEntry> connectionInProgress_;
};

}  // namespace lg
