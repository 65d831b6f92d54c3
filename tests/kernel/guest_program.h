// The whole program on the guest's real devices, in this process and in real time: the host
// comm driver over the guest's own /dev, /sys and /proc, Qt's event loop and descriptor watch
// (as lineglow runs them), and the program's own window system with a presenter that records
// every paint of the panel. A test drives it from its own thread: it waits for paints and hands
// user actions (system menu, a Ctrl+click, a question's answer) to the loop.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "monitor/lamp_state.h"
#include "platform/core/transcript.h"
#include "platform/win_types.h"
#include "support/temp_dir.h"

namespace lg {
class ProgramControl;
}

namespace lg::test {

// The serial lamps of a paint of layout 4 (the modem layout), read from its pixels.
struct PaintedLamps {
    std::chrono::steady_clock::time_point when;
    bool cts = false, dsr = false, dcd = false, ri = false;
    bool rd = false, td = false, dtr = false, rts = false;
};

class GuestProgram {
  public:
    GuestProgram();
    ~GuestProgram();

    // Settings before run(): the files of the Windows directory.
    void writeIni(const std::string& text) { windir.write("LINEGLOW.INI", text); }
    void writeSystemIni(const std::string& text) { windir.write("SYSTEM.INI", text); }

    // Runs the program on this thread until `test` (on a thread of its own, started once the
    // panel has been painted) returns; then the window is closed. The program's exit status.
    int run(const std::function<void(GuestProgram&)>& test, std::vector<std::string> args = {});

    // From the test's thread:
    // The first paint after `since` that `wanted` accepts, within `limit`.
    std::optional<PaintedLamps> waitForPaint(std::chrono::steady_clock::time_point since,
                                             const std::function<bool(const PaintedLamps&)>& wanted,
                                             std::chrono::milliseconds limit);
    std::vector<PaintedLamps> paints() const;
    // The first sample has armed the line watch (the program watches the lines from its first
    // sample on): waits a little over a sampling period of Timer Interval 1.
    void waitForFirstSample();
    // Runs `action` on the loop's thread, with the scenario's way to reach the program, and
    // waits until it has run.
    void onLoop(const std::function<void(ProgramControl&)>& action);
    // Text the user was told (standard error) and the transcript (message boxes, sounds), during
    // the run or after it.
    std::vector<std::string> notes() const;
    std::vector<std::string> transcriptLines();

    TempDir windir;
    TempDir progdir;

  private:
    friend class PaintRecorder;
    void painted(const PaintedLamps& lamps);
    void noted(const std::string& text);

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<PaintedLamps> paints_;
    std::vector<std::string> notes_;
    Transcript transcript_;
    void* loopContext_ = nullptr;  // the loop's QObject, for queued calls
    ProgramControl* control_ = nullptr;
};

// The guest's serial port ttyS1 and its cable: the levels of CTS, DSR, DCD and RI at the far
// end (the rig's cable library answers QEMU's UART with them) and the DTR and RTS the UART
// drove, in order.
class Cable {
  public:
    struct Levels {
        bool cts = false, dsr = false, dcd = false, ri = false;
    };
    struct Drive {
        std::uint64_t ns = 0;  // CLOCK_MONOTONIC of the host
        bool dtr = false, rts = false;
    };
    // Whether this process runs in the rig's guest (the results share is there).
    static bool Present();
    // False when the rig's cable file cannot be written.
    static bool Set(Levels levels);
    static std::vector<Drive> Driven();
};

}  // namespace lg::test
