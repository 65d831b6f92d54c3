// Small fakes of the platform services for unit tests of program logic, and a bundle that
// assembles them into a Platform together with the platform's own window system, headless.
#pragma once

#include <array>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/core/system_code_space.h"
#include "platform/platform.h"
#include "platform/posix/disk_files.h"
#include "support/headless_windows.h"
#include "support/no_dialogs.h"

namespace lg::test {

// A comm driver whose port lines and events the test sets. It refuses what the emulated PC's
// driver refuses: a port nobody holds open reads, writes, reports and notifies nothing, and a
// parallel port can only be opened, closed, read and written. CloseComm closes the port
// whoever opened it; the modem lines of a port that is there can be set whether or not it is
// open.
class FakeCommDriver : public CommDriver {
  public:
    struct Port {
        bool present = true;
        bool heldByOther = false;  // another program has it open
        bool openedHere = false;
        DCB dcb{0, 9600, 8, 0, 0};
        std::uint16_t events = 0;
        std::array<std::uint8_t, kCommRecordSize> record{};
        std::deque<std::uint8_t> input;
        std::string written;
        bool notifications = true;  // EnableCommNotification succeeds while held
        std::int32_t baseIrq = -1;
        bool dtr = false;  // as SETDTR and CLRDTR left it
        bool rts = false;
        PortCondition condition = PortCondition::Ok;
        std::optional<CommTotals> totals;  // nothing: the driver counts no bytes
        CarrierEdges carrierEdges;         // numbers 0: the driver does not follow the carrier
    };
    std::map<std::int16_t, Port> ports;  // by communications id
    std::vector<std::string> opened;     // names passed to OpenComm
    HWND notifyWindow = 0;

    Port& port(std::int16_t id) { return ports[id]; }
    void setMsr(std::int16_t id, std::uint8_t msr) { ports[id].record[kCommRecordMsrOffset] = msr; }

    std::int16_t OpenComm(std::string_view name, std::uint16_t rxQueue,
                          std::uint16_t txQueue) override;
    std::int16_t CloseComm(std::int16_t id) override;
    std::int16_t ReadComm(std::int16_t id, std::uint8_t* buffer, std::int16_t size) override;
    std::int16_t WriteComm(std::int16_t id, const std::uint8_t* buffer, std::int16_t size) override;
    std::int16_t GetCommState(std::int16_t id, DCB& dcb) override;
    const std::uint8_t* SetCommEventMask(std::int16_t id, std::uint16_t mask) override;
    std::uint16_t GetCommEventMask(std::int16_t id, std::uint16_t mask) override;
    bool EnableCommNotification(std::int16_t id, HWND window, std::int16_t rxThreshold,
                                std::int16_t txThreshold) override;
    std::int32_t EscapeCommFunction(std::int16_t id, std::int16_t function) override;
    PortCondition GetPortCondition(std::int16_t id) override { return ports[id].condition; }
    std::optional<CommTotals> GetCommTotals(std::int16_t id) override { return ports[id].totals; }
    CarrierEdges GetCarrierEdges(std::int16_t id) override { return ports[id].carrierEdges; }

  private:
    // The port while a program holds it open; nullptr otherwise.
    Port* held(std::int16_t id);
    // The serial port while a program holds it open; nullptr for a parallel port.
    Port* heldSerial(std::int16_t id);
    // The serial port when it is there, open or not.
    Port* presentSerial(std::int16_t id);
};

class FakeHardware : public Hardware {
  public:
    std::map<std::uint16_t, std::uint8_t> registers;  // unset addresses read 0xFF
    std::map<std::uint16_t, std::uint16_t> bios;
    std::vector<std::uint16_t> reads;
    std::uint8_t inp(std::uint16_t port) override {
        reads.push_back(port);
        auto it = registers.find(port);
        return it == registers.end() ? 0xFF : it->second;
    }
    void outp(std::uint16_t port, std::uint8_t value) override { registers[port] = value; }
    std::uint16_t BiosDataWord(std::uint16_t offset) override {
        auto it = bios.find(offset);
        return it == bios.end() ? 0 : it->second;
    }
    DosVersion GetDosVersion() override { return DosVersion{6, 22}; }
};

class FakeClock : public Clock {
  public:
    std::uint32_t tick = 0;
    DateTime now{2005, 1, 1, 6, 9, 3, 7, 0};
    std::uint32_t GetTickCount() override { return tick; }
    DateTime GetLocalDateTime() override { return now; }
    void Sleep(std::uint32_t ms) override { tick += ms; }
};

class FakeSystem : public System {
  public:
    std::uint32_t version = MakeVersion(3, 10, 6, 22);
    std::string windowsDirectory;
    std::string programDirectory;
    std::uint32_t GetVersion() override { return version; }
    std::string GetWindowsDirectory() override { return windowsDirectory; }
    std::string GetModuleFileName(std::string_view module) override;
    std::optional<VersionBlock> GetFileVersionInfo(std::string_view) override {
        return std::nullopt;
    }
    // Set: a system that is not DOS and Windows, as the Linux host is.
    std::optional<SystemDescription> description;
    std::optional<SystemDescription> DescribeSystem() override { return description; }
};

class FakeSound : public Sound {
  public:
    std::vector<std::string> played;
    bool sndPlaySound(std::string_view path, std::uint16_t) override {
        played.emplace_back(path);
        return true;
    }
};

class FakeShell : public Shell {
  public:
    std::vector<std::string> calls;
    std::uint16_t WinExec(std::string_view commandLine, int) override {
        calls.push_back("Exec: " + std::string(commandLine));
        return 33;
    }
    bool WinHelp(HWND, std::string_view file, UINT command, std::uint32_t data) override {
        calls.push_back("Help: " + std::string(file) + " " + std::to_string(command) + " " +
                        std::to_string(data));
        return true;
    }
};

// Fixed metrics: every character is 6 pixels wide and the font's height high.
class FakeTextRenderer : public TextRenderer {
  public:
    std::map<HFONT, LogFont> fonts;
    std::vector<std::string> drawn;
    HFONT CreateFontIndirect(const LogFont& font) override;
    void DeleteFont(HFONT font) override { fonts.erase(font); }
    TextMetrics GetTextMetrics(HFONT font) override;
    Size GetTextExtent(HFONT font, std::string_view text) override;
    int DrawText(Image& target, HFONT font, std::string_view text, const Rect& rect, UINT format,
                 COLORREF background, COLORREF foreground) override;

  private:
    HFONT next_ = 1;
};

// A whole platform of fakes; the profile is passed in (usually a real IniProfile on a temporary
// folder).
struct FakePlatform {
    explicit FakePlatform(Profile& profile);

    FakeCommDriver driver;
    SystemCodeSpace code;
    CommApi comm;
    FakeHardware hardware;
    FakeClock clock;
    FakeSystem system;
    HeadlessWindows windows;
    FakeTextRenderer text;
    FakeSound sound;
    FakeShell shell;
    NoDialogs dialogs;
    DiskFiles files;
    Platform platform;
};

}  // namespace lg::test
