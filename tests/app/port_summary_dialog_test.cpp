// The Comm Port Summary dialog on the emulated PC: COM1 16550A with the modem, COM2 8250,
// COM3 16550 at 0x3E8 and no COM4, with SYSTEM.INI [386Enh] and WIN.INI [ports] entries. The
// dialog runs modally over a main window as the program runs it; the test acts on it as a
// user does and reads it as the scenario dump does.
#include "dialogs/port_summary_dialog.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/core/dialog_dump.h"
#include "platform/core/dialog_system.h"
#include "platform/core/event_pump.h"
#include "platform/core/system_code_space.h"
#include "platform/posix/profile_ini.h"
#include "platform/scenario/scenario_control.h"
#include "platform/scenario/scenario_parser.h"
#include "platform/sim/sim_machine.h"
#include "sim_rig.h"
#include "support/fake_platform.h"
#include "support/ini_text.h"
#include "support/temp_dir.h"

namespace lg {
namespace {

constexpr const char* kMachine =
    "machine COM1 16550A\n"
    "machine COM2 8250\n"
    "machine COM3 16550 base 0x3E8 irq 5\n"
    "machine COM4 none\n";

// A shell whose programs cannot be started.
class FailingShell : public Shell {
  public:
    explicit FailingShell(Shell& inner) : inner_(inner) {}
    std::uint16_t WinExec(std::string_view commandLine, int show) override {
        inner_.WinExec(commandLine, show);
        return 2;  // file not found
    }
    bool WinHelp(HWND w, std::string_view f, UINT c, std::uint32_t d) override {
        return inner_.WinHelp(w, f, c, d);
    }

  private:
    Shell& inner_;
};

// The emulated PC's system, describing itself as the Linux host does.
class DescribedSystem : public System {
  public:
    explicit DescribedSystem(System& inner) : inner_(inner) {}
    std::uint32_t GetVersion() override { return inner_.GetVersion(); }
    std::string GetWindowsDirectory() override { return inner_.GetWindowsDirectory(); }
    std::string GetModuleFileName(std::string_view m) override {
        return inner_.GetModuleFileName(m);
    }
    std::optional<VersionBlock> GetFileVersionInfo(std::string_view path) override {
        return inner_.GetFileVersionInfo(path);
    }
    std::optional<SystemDescription> DescribeSystem() override {
        return SystemDescription{"6.1.0-18-amd64", "Debian GNU/Linux 12 (bookworm)"};
    }

  private:
    System& inner_;
};

class PortSummaryDialogTest : public ::testing::Test {
  protected:
    PortSummaryDialogTest()
        : profile((writeFiles(), windir.path())),
          machine(ParseScenario(kMachine, "m").scenario->machine, scheduler, profile, transcript,
                  windir.path(), progdir.path()),
          comm(machine.comm(), code),
          windows(scheduler, transcript),
          pump(scheduler),
          dialogs(windows, transcript),
          failingShell(machine.shell()) {
        machine.attachCommApi(comm);
        transcript.setEnabled(true);
        transcript.setPrinting(false);
        windows.setEventPump(&pump);
        windows.setMessageBoxResponder(&answers);
        CreateWindowSpec spec;
        spec.title = "Lineglow";
        spec.style = WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
        main = windows.CreateWindow(spec, nullptr);
        state.PortNumber = 1;
    }

    void writeFiles() {
        windir.write("SYSTEM.INI",
                     "[boot]\ncomm.drv=comm.drv\n[386Enh]\nComIrqSharing=Yes\nCOM1Irq=4\n"
                     "COM1FIFO=on\nCOM2Base=2F8\nCOM2FIFO=No\nCOM3Base=3E8\nCOM3Irq=5\n");
        windir.write("WIN.INI",
                     "[ports]\nCOM1:=9600,n,8,1,x\nCOM2:=2400,e,7,2\n"
                     "COM3:=19200,n,8,1,p\n");
    }

    // Runs the dialog; whileOpen acts on it inside its modal loop, then it is closed with Esc
    // unless it ended already.
    void run(std::function<void(HWND)> whileOpen, Shell* shell = nullptr,
             System* system = nullptr) {
        Platform platform{comm,
                          code,
                          machine.hardware(),
                          machine.clock(),
                          system ? *system : machine.system(),
                          profile,
                          windows,
                          renderer,
                          machine.sound(),
                          shell ? *shell : machine.shell(),
                          dialogs,
                          machine.files(),
                          {}};
        PortSummaryDialog dialog(platform, state);
        windows.postTask([&] {
            const HWND open = dialogs.activeDialog();
            ASSERT_NE(open, 0u);
            whileOpen(open);
            if (dialogs.activeDialog() == open) dialogs.cancel(open);
        });
        dialog.Execute(main);
    }

    std::string dump(HWND dialog) { return DumpDialog(*dialogs.dialog(dialog)); }
    std::string text(HWND dialog, int id) { return dialogs.GetDlgItemText(dialog, id, 100); }

    test::TempDir windir;
    test::TempDir progdir;
    VirtualScheduler scheduler;
    IniProfile profile;
    Transcript transcript;
    SimMachine machine;
    SystemCodeSpace code;
    CommApi comm;
    WindowSystem windows;
    HeadlessPump pump;
    DialogSystem dialogs;
    ScenarioResponder answers;
    test::FakeTextRenderer renderer;
    FailingShell failingShell;
    MonitorState state;
    HWND main = 0;
};

TEST_F(PortSummaryDialogTest, EveryFieldAsItOpens) {
    std::string shown;
    run([&](HWND d) { shown = dump(d); });
    EXPECT_EQ(shown,
              "-1 static - 1 \"\"\n"
              "-1 static - 1 \"\"\n"
              "-1 static - 1 \"\"\n"
              "-1 static - 1 \"\"\n"
              "-1 static - 1 \"\"\n"
              "-1 static - 1 \"\"\n"
              "-1 static - 1 \"\"\n"
              "-1 static - 1 \"DOS version\"\n"
              "-1 static - 1 \"Windows version\"\n"
              "-1 static - 1 \"ComIrqSharing \"\n"
              "-1 static - 1 \"Comm Ports\"\n"
              "-1 static - 1 \"CommDriver\"\n"
              "-1 static - 1 \"Parallel Ports\"\n"
              "91 static - 1 \"DOS\"\n"
              "91 static - 1 \"Windows\"\n"
              "91 static - 1 \"system.ini settings\"\n"
              "-1 static - 1 \"COM Port    Chip\"\n"
              "-1 static - 1 \"COM  IRQ CTS RI DCD DSR\"\n"
              "-1 static - 1 \"D P Stop Baud\"\n"
              "-1 static - 1 \"Base IRQ FIFO D P Stop Baud\"\n"
              "-1 static - 1 \"Lineglow\"\n"
              "205 static - 1 \": 6.22\"\n"
              "206 static - 1 \": 3.10\"\n"
              "202 static - 1 \": Yes\"\n"
              "204 static - 1 \": 3\"\n"
              "203 static - 1 \": comm.drv  ver. 3.10\"\n"
              "207 static - 1 \": 1\"\n"
              "101 static - 1 \"  1   03F8  16550A\"\n"
              "111 static - 1 \"  1      4   \"\n"
              "121 static - 1 \"\"\n"
              "131 static - 1 \"  -        4     1   8 N   1\"\n"
              "141 static - 1 \"9600\"\n"
              "102 static - 1 \"  2   02F8  8250\"\n"
              "112 static - 1 \"  2      3   \"\n"
              "122 static - 1 \"\"\n"
              "132 static - 1 \"2F8     -      0   7 E   2\"\n"
              "142 static - 1 \"2400\"\n"
              "103 static - 1 \"  3   03E8  16550\"\n"
              "113 static - 1 \"  3      5   \"\n"
              "123 static - 1 \"\"\n"
              "133 static - 1 \"3E8    5      -   8 N   1\"\n"
              "143 static - 1 \"19200\"\n"
              "104 static - 1 \"  4      \"\n"
              "114 static - 1 \"  4           \"\n"
              "124 static - 1 \"\"\n"
              "134 static - 1 \"  -         -       -\"\n"
              "144 static - 1 \"\"\n"
              "201 static - 1 \": COM1\"\n"
              "1 button - 1 \"O&K\"\n"
              "105 button - 1 \"&Edit SYSTEM files\"\n"
              "106 button - 1 \"&Update\"\n"
              "107 button - 1 \"&HELP\"\n");
    EXPECT_FALSE(machine.uart(1)->dtrOutput()) << "no port opened without the automatic check";
}

TEST_F(PortSummaryDialogTest, ASystemThatDescribesItselfShowsItsKernelAndDistribution) {
    DescribedSystem described(machine.system());
    std::string shown;
    run([&](HWND d) { shown = dump(d); }, nullptr, &described);
    const std::string top = shown.substr(0, shown.find("101 static"));
    EXPECT_EQ(top,
              "-1 static - 1 \"\"\n"
              "-1 static - 1 \"\"\n"
              "-1 static - 1 \"\"\n"
              "-1 static - 1 \"\"\n"
              "-1 static - 1 \"\"\n"
              "-1 static - 1 \"\"\n"
              "-1 static - 1 \"\"\n"
              "-1 static - 1 \"Kernel\"\n"
              "-1 static - 1 \"Distribution\"\n"
              "-1 static - 1 \"ComIrqSharing \"\n"
              "-1 static - 1 \"Comm Ports\"\n"
              "-1 static - 1 \"CommDriver\"\n"
              "-1 static - 1 \"Parallel Ports\"\n"
              "91 static - 1 \"DOS\"\n"
              "91 static - 1 \"Windows\"\n"
              "91 static - 1 \"system.ini settings\"\n"
              "-1 static - 1 \"COM Port    Chip\"\n"
              "-1 static - 1 \"COM  IRQ CTS RI DCD DSR\"\n"
              "-1 static - 1 \"D P Stop Baud\"\n"
              "-1 static - 1 \"Base IRQ FIFO D P Stop Baud\"\n"
              "-1 static - 1 \"Lineglow\"\n"
              "205 static - 1 \": 6.1.0-18-amd64\"\n"
              "206 static - 1 \": Debian GNU/Linux 12 (bookworm)\"\n"
              "202 static - 1 \": Yes\"\n"
              "204 static - 1 \": 3\"\n"
              "203 static - 1 \": comm.drv  ver. 3.10\"\n"
              "207 static - 1 \": 1\"\n");
}

TEST_F(PortSummaryDialogTest, UpdateProbesAgainWhileAProgramHoldsAPort) {
    state.autoPortCheck = true;
    run([&](HWND d) {
        EXPECT_EQ(text(d, 112), "  2      3     -     -     -      -");
        EXPECT_EQ(text(d, 122), "7  E  2    2400");
        machine.programOpen(2);
        machine.setLine(2, StatusLine::Cts, LineDrive::On);
        machine.setLine(2, StatusLine::Dsr, LineDrive::On);
        windir.write("WIN.INI", "[ports]\nCOM1:=9600,n,8,1,x\nCOM2:=1200,o,8,1\n");
        EXPECT_EQ(dialogs.click(d, 106), "");
        EXPECT_EQ(text(d, 112), "  2      3     *     -     -      *");
        EXPECT_EQ(text(d, 122), "7  E  2    2400") << "the program's settings, opened before";
        EXPECT_EQ(text(d, 132), "2F8     -      0   8 O   1") << "WIN.INI read again";
        EXPECT_EQ(text(d, 142), "1200");
        EXPECT_EQ(text(d, 143), "") << "COM3's entry is gone";
    });
}

TEST_F(PortSummaryDialogTest, OkEnterAndEscCloseIt) {
    for (auto close : {std::function<void(HWND)>([&](HWND d) { dialogs.click(d, IDOK); }),
                       std::function<void(HWND)>([&](HWND d) { dialogs.enter(d); }),
                       std::function<void(HWND)>([&](HWND d) { dialogs.cancel(d); })}) {
        HWND seen = 0;
        run([&](HWND d) {
            seen = d;
            close(d);
            EXPECT_EQ(dialogs.activeDialog(), 0u);
        });
        EXPECT_FALSE(windows.IsWindow(seen));
    }
}

TEST_F(PortSummaryDialogTest, EditSystemFilesStartsTheEditorOnTheWindowsDirectory) {
    run([&](HWND d) { dialogs.click(d, 105); });
    EXPECT_EQ(transcript.lines()[1], "Exec: sysedit " + windir.path());
    EXPECT_EQ(transcript.lines().size(), 3u) << "no message";
}

TEST_F(PortSummaryDialogTest, AnEditorThatCannotStartIsSaidAndTheDialogStaysOpen) {
    run(
        [&](HWND d) {
            dialogs.click(d, 105);
            EXPECT_EQ(dialogs.activeDialog(), d);
        },
        &failingShell);
    EXPECT_EQ(transcript.lines()[2],
              "MessageBox[Lineglow]: An error occured when trying to start SYSEDIT. -> OK");
}

TEST_F(PortSummaryDialogTest, HelpButtonAndF1OpenContextNine) {
    run([&](HWND d) {
        dialogs.click(d, 107);
        dialogs.keyDown(d, VK_F1);
    });
    EXPECT_EQ(transcript.lines()[1], "Help: lineglow.hlp 9");
    EXPECT_EQ(transcript.lines()[2], "Help: lineglow.hlp 9");
    EXPECT_EQ(transcript.lines().size(), 4u) << "F1 opens help once";
}

TEST_F(PortSummaryDialogTest, UpdateKeepsOneHelpHookAndClosingLeavesNone) {
    run([&](HWND d) {
        EXPECT_EQ(dialogs.messageFilterCount(), 1u);
        for (int i = 0; i < 3; ++i) dialogs.click(d, 106);
        EXPECT_EQ(dialogs.messageFilterCount(), 1u);
    });
    EXPECT_EQ(dialogs.messageFilterCount(), 0u);
}

}  // namespace
}  // namespace lg

namespace lg {
namespace {

// The whole program: Setup & About opens the summary, a scenario reads it, updates it while the
// terminal program holds COM2, asks for help, and closes it again.
TEST(PortSummaryInTheProgram, OpensFromSetupAndAboutAndHandsTheHelpHookBack) {
    test::SimRig rig;
    rig.writeIni(test::MainSection());
    rig.windir.write("WIN.INI", "[ports]\nCOM2:=2400,e,7,2\n");
    const std::string before = rig.windir.file("before.txt");
    const std::string after = rig.windir.file("after.txt");
    const int result = rig.run(std::string(kMachine) +
                                   "at 100 menu 301\n"
                                   "at 100 click 242\n"
                                   "at 200 dump " +
                                   before +
                                   "\n"
                                   "at 300 program open COM2\n"
                                   "at 300 line COM2 cts on\n"
                                   "at 400 click 106\n"
                                   "at 500 dump " +
                                   after +
                                   "\n"
                                   "at 600 key F1\n"
                                   "at 700 ok\n"
                                   "at 800 key F1\n"
                                   "at 900 cancel\n"
                                   "at 1000 end\n",
                               {"1", "-AUTOCHECK"});
    EXPECT_EQ(result, 0);
    const std::string first = rig.windir.read("before.txt");
    EXPECT_NE(first.find("201 static - 1 \": COM1\"\n"), std::string::npos) << first;
    EXPECT_NE(first.find("112 static - 1 \"  2      3     -     -     -      -\"\n"),
              std::string::npos)
        << first;
    EXPECT_NE(first.find("122 static - 1 \"7  E  2    2400\"\n"), std::string::npos);
    EXPECT_NE(first.find("104 static - 1 \"  4      \"\n"), std::string::npos);
    const std::string second = rig.windir.read("after.txt");
    EXPECT_NE(second.find("112 static - 1 \"  2      3     *     -     -      -\"\n"),
              std::string::npos)
        << second;
    EXPECT_EQ(rig.linesStartingWith("Help: "),
              (std::vector<std::string>{"Help: lineglow.hlp 9", "Help: lineglow.hlp INDEX",
                                        "Help: lineglow.hlp QUIT"}))
        << "F1 in the summary, then in Setup & About once it is back";
    EXPECT_EQ(
        rig.linesStartingWith("Dialog"),
        (std::vector<std::string>{"Dialog: Lineglow - Setup & About",
                                  "Dialog: Summary of Communication Ports and Settings",
                                  "Dialog closed: Summary of Communication Ports and Settings",
                                  "Dialog closed: Lineglow - Setup & About"}));
}

}  // namespace
}  // namespace lg
