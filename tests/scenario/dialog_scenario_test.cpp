// The lineglow command with scenarios that drive the setup dialogs, on the emulated PC and on
// the host machine, as scripts use them.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>

#include "run_binary.h"
#include "support/ini_text.h"
#include "support/pty_pair.h"
#include "support/temp_dir.h"

namespace lg {
namespace {

using test::RunLineglow;
using test::TempDir;

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(DialogScenario, SetupAndItsSubDialogsOnTheEmulatedPc) {
    TempDir dir;
    std::filesystem::create_directories(dir.file("win"));
    dir.write("win/LINEGLOW.INI", test::MainSection());
    dir.write("run.scn",
              "at 500 click 254\n"
              "at 1000 menu 301\n"
              "at 1000 dump setup.txt\n"
              "at 1000 click 255\n"
              "at 1000 colour 0 255 0\n"
              "at 1000 click 211\n"
              "at 1000 click 227\n"
              // It opens in the Windows directory; the program's sounds are beside it.
              "at 1000 dblclick 103 \"[..]\"\n"
              "at 1000 dblclick 103 \"[prog]\"\n"
              "at 1000 dblclick 102 \"ring.wav\"\n"
              "at 1000 ok\n"
              "at 1000 click 256\n"
              "at 1000 click 233\n"
              "at 1000 select 103 \"nothing\"\n"
              "at 1000 ok\n"
              "at 1000 ok\n"
              "at 2000 end\n");
    auto result = RunLineglow({"--scenario", dir.file("run.scn"), "--sim-speed", "max", "--windir",
                               dir.file("win"), "--progdir", dir.file("prog"), "1"});
    EXPECT_EQ(result.status, 0) << result.err;
    const std::string scn = dir.file("run.scn");
    EXPECT_TRUE(Has(result.err, "lineglow: " + scn + ":1: click 254: no dialog is open"))
        << result.err;
    EXPECT_TRUE(Has(result.err, scn + ":14: select 103: the dialog has no control 103"))
        << result.err;
    EXPECT_TRUE(Has(result.out, "Dialog: Lineglow - Setup & About\nDialog: Layouts & Sounds\n"))
        << result.out;
    EXPECT_TRUE(Has(result.out, "ChooseColor: 255 0 0 -> 0 255 0\n"));
    EXPECT_TRUE(Has(result.out, "Dialog closed: Select a WAV-file for Ring Indication\n"));
    EXPECT_TRUE(Has(result.out, "Exec: notepad " + dir.file("prog") + "/LINEGLOW.RI\n"));
    const std::string dump = dir.read("setup.txt");
    EXPECT_TRUE(Has(dump, "224 edit - 1 \"2\"\n")) << dump;
    EXPECT_TRUE(Has(dump, "248 check 0 1 \"&Fast Data**\"\n")) << dump;
    const std::string ini = dir.read("win/LINEGLOW.INI");
    EXPECT_TRUE(Has(ini, "LightColorOn=65280")) << ini;
    EXPECT_TRUE(Has(ini, "RISound=" + dir.file("prog") + "/ring.wav")) << ini;
}

TEST(DialogScenario, SetupOnTheHostMachineWithHelpAndTheEditor) {
    test::PtyPair pty(test::PtySlave::NotHeld);
    ASSERT_TRUE(pty.ok());
    TempDir dir;
    std::filesystem::create_directories(dir.file("win"));
    const std::string none = dir.file("no-such-device");
    dir.write("win/SYSTEM.INI", test::DevicesSection(none).map("COM1", pty.slaveName()).text());
    dir.write("win/LINEGLOW.INI", test::MainSection());
    std::filesystem::create_directories(dir.file("prog"));
    dir.write("prog/LINEGLOW.RI", "Call: 01.05.2024 10:00:00  Rings: 2\n");  // a log to show
    dir.write("editor", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\n");
    ::chmod(dir.file("editor").c_str(), 0755);
    dir.write("run.scn",
              "at 1000 menu 301\n"
              "at 1000 text 202 \"ATZ\"\n"
              "at 1000 key F1\n"
              "at 1000 click 256\n"
              "at 1000 click 233\n"
              "at 1000 ok\n"
              "at 1000 dump " +
                  dir.file("setup.txt") +
                  "\n"
                  "at 1000 ok\n"
                  "at 1500 end\n");
    const char* oldVisual = std::getenv("VISUAL");
    const std::optional<std::string> saved =
        oldVisual ? std::optional<std::string>(oldVisual) : std::nullopt;
    ::setenv("VISUAL", dir.file("editor").c_str(), 1);
    auto result = RunLineglow({"--machine", "host", "--scenario", dir.file("run.scn"), "--windir",
                               dir.file("win"), "--progdir", dir.file("prog"), "1"});
    if (saved)
        ::setenv("VISUAL", saved->c_str(), 1);
    else
        ::unsetenv("VISUAL");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(Has(result.out, "Dialog: Lineglow - Setup & About\n")) << result.out;
    EXPECT_TRUE(Has(result.out, "Help: lineglow.hlp INDEX\n")) << result.out;
    EXPECT_TRUE(Has(result.out, "Exec: notepad " + dir.file("prog") + "/LINEGLOW.RI\n"));
    EXPECT_TRUE(Has(dir.read("setup.txt"), "202 edit - 1 \"ATZ\"\n"));
    EXPECT_TRUE(Has(dir.read("win/LINEGLOW.INI"), "ModemInitString=ATZ"));
    std::string args;
    for (int tries = 0; tries < 200 && args.empty(); ++tries) {
        args = dir.read("editor.args");
        if (args.empty()) ::usleep(10000);
    }
    EXPECT_EQ(args, dir.file("prog") + "/LINEGLOW.RI\n");
}

}  // namespace
}  // namespace lg
