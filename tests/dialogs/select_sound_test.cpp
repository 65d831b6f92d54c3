#include "dialogs/select_sound_dialog.h"

#include <fstream>

#include "dialog_rig.h"
#include "dialogs/dialog_help_hook.h"
#include "dialogs/sound_path.h"

namespace lg::test {
namespace {

using namespace select_sound;

// A sounds folder with a subfolder, as the file dialog lists it.
class SelectSoundTest : public ::testing::Test {
  protected:
    SelectSoundTest() {
        std::filesystem::create_directories(sounds + "/media");
        for (const char* name : {"chimes.wav", "Ring.WAV", "notes.txt"})
            std::ofstream(sounds + "/" + name) << "x";
        std::ofstream(sounds + "/media/tada.wav") << "x";
    }
    // Runs the dialog from start path; returns its result, the path in chosen.
    int run(const std::function<void(HWND)>& script, std::string start = {}) {
        chosen = start.empty() ? sounds + "/*.wav" : start;
        SelectSoundDialog dialog(rig.platform, "Select a WAV-file for Connect", chosen, "ring.wav");
        return rig.run(dialog, script);
    }
    std::vector<std::string> entries(HWND d, int list) { return rig.control(d, list).entries; }

    DialogRig rig;
    const std::string sounds = rig.files.path() + "/windows";
    std::string chosen;
};

TEST_F(SelectSoundTest, OpensInTheStartDirectoryWithTheMaskSelected) {
    run([&](HWND d) {
        EXPECT_EQ(rig.windows.GetWindowText(d), "Select a WAV-file for Connect");
        EXPECT_EQ(rig.text(d, kDirectory), sounds);
        EXPECT_EQ(entries(d, kFiles), (std::vector<std::string>{"chimes.wav", "Ring.WAV"}));
        EXPECT_EQ(entries(d, kDirectories),
                  (std::vector<std::string>{"[..]", "[media]", "[-/-]", "[-~-]"}));
        EXPECT_EQ(rig.text(d, kName), "*.wav");
        EXPECT_EQ(rig.dialogs.GetFocusId(d), kName);
        EXPECT_EQ(rig.text(d, kCurrentSound), "ring.wav");
    });
}

TEST_F(SelectSoundTest, WhatTheNameFieldLeadsTo) {
    struct Case {
        const char* typed;
        int result;             // IDOK, or -1 for a dialog still open
        std::string path;       // the path returned, or the directory shown
        const char* nameShown;  // the name field afterwards, when still open
    };
    const Case cases[] = {
        {"ring", IDOK, sounds + "/ring.wav", ""},      // the default extension; need not exist
        {"Ring.WAV", IDOK, sounds + "/Ring.WAV", ""},  // case kept, accepted in any case
        {"media", -1, sounds + "/media", "*.wav"},     // a directory is listed instead
        {"*.*", -1, sounds, "*.*"},
        {"notes.txt", -1, sounds, "notes.txt"},  // not a sound: stays open, no message
        {"media/", -1, sounds + "/media", "*.wav"},
        {"../windows/media/tada.wav", IDOK, sounds + "/media/tada.wav", ""},
    };
    for (const Case& c : cases) {
        std::string directory;
        std::string name;
        bool open = false;
        const int result = run([&](HWND d) {
            rig.dialogs.typeText(d, kName, c.typed);
            rig.dialogs.click(d, IDOK);
            open = rig.dialogs.activeDialog() == d;
            if (!open) return;
            directory = rig.text(d, kDirectory);
            name = rig.text(d, kName);
        });
        if (c.result == IDOK) {
            EXPECT_EQ(result, IDOK) << c.typed;
            EXPECT_EQ(chosen, c.path) << c.typed;
        } else {
            EXPECT_TRUE(open) << c.typed;
            EXPECT_EQ(directory, c.path) << c.typed;
            EXPECT_EQ(name, c.nameShown) << c.typed;
        }
    }
    EXPECT_TRUE(rig.linesStartingWith("MessageBox").empty());
}

TEST_F(SelectSoundTest, AMaskThatCannotBeListedBeeps) {
    run([&](HWND d) {
        rig.dialogs.typeText(d, kName, "missing/*.wav");
        rig.dialogs.click(d, IDOK);
        EXPECT_EQ(rig.dialogs.activeDialog(), d);
        EXPECT_EQ(rig.dialogs.GetFocusId(d), kName);
        EXPECT_EQ(rig.text(d, kDirectory), sounds) << "nothing changed";
    });
    EXPECT_EQ(rig.linesStartingWith("Beep").size(), 1u);
}

TEST_F(SelectSoundTest, EmptyingTheNameDisablesOk) {
    run([&](HWND d) {
        rig.dialogs.typeText(d, kName, "");
        EXPECT_FALSE(rig.control(d, IDOK).enabled);
        rig.dialogs.enter(d);
        EXPECT_EQ(rig.dialogs.activeDialog(), d);
        rig.dialogs.typeText(d, kName, "r");
        EXPECT_TRUE(rig.control(d, IDOK).enabled);
    });
}

TEST_F(SelectSoundTest, ListsFeedTheNameAndDoubleClicksActAtOnce) {
    const int result = run([&](HWND d) {
        rig.dialogs.selectEntry(d, kDirectories, 1);
        EXPECT_EQ(rig.text(d, kName), "media/*.wav");
        rig.dialogs.click(d, kSoundTest);  // a mask plays nothing
        rig.dialogs.doubleClickEntry(d, kDirectories, 1);
        EXPECT_EQ(rig.text(d, kDirectory), sounds + "/media");
        EXPECT_EQ(rig.control(d, kDirectories).selection, LB_ERR) << "a fresh listing";
        rig.dialogs.selectEntry(d, kFiles, 0);
        EXPECT_EQ(rig.text(d, kName), "tada.wav");
        rig.dialogs.click(d, kSoundTest);
        rig.dialogs.doubleClickEntry(d, kFiles, 0);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(chosen, sounds + "/media/tada.wav");
    EXPECT_EQ(rig.sound.played, (std::vector<std::string>{sounds + "/media/tada.wav"}));
    EXPECT_EQ(rig.dialogs.currentDirectory(), sounds + "/media")
        << "the current directory follows the listing";
}

TEST_F(SelectSoundTest, EnterInTheDirectoryListOpensTheSelectedDirectory) {
    run([&](HWND d) {
        rig.dialogs.selectEntry(d, kDirectories, 1);
        rig.dialogs.enter(d);
        EXPECT_EQ(rig.text(d, kDirectory), sounds + "/media");
        EXPECT_EQ(rig.text(d, kName), "*.wav");
    });
}

TEST_F(SelectSoundTest, ListsLoseTheirSelectionWithTheFocus) {
    run([&](HWND d) {
        rig.dialogs.selectEntry(d, kFiles, 1);
        rig.dialogs.SetFocusId(d, kName);
        EXPECT_EQ(rig.control(d, kFiles).selection, LB_ERR);
        EXPECT_EQ(rig.text(d, kName), "Ring.WAV") << "the name stays";
    });
}

// The rig's current directory is its temporary folder.
TEST_F(SelectSoundTest, AStartDirectoryThatIsGoneListsTheCurrentOne) {
    run(
        [&](HWND d) {
            EXPECT_EQ(rig.text(d, kDirectory), rig.files.path());
            EXPECT_EQ(rig.text(d, kName), "*.*");
        },
        rig.files.path() + "/gone/*.wav");
}

TEST_F(SelectSoundTest, APathLongerThanTheSettingsKeepIsRefusedWithAMessage) {
    const std::string deep = sounds + "/" + std::string(80, 'd');
    std::filesystem::create_directories(deep);
    const int result = run(
        [&](HWND d) {
            rig.dialogs.typeText(d, kName, "ring");
            rig.dialogs.click(d, IDOK);
            EXPECT_EQ(rig.dialogs.activeDialog(), d);
        },
        deep + "/*.wav");
    EXPECT_NE(result, IDOK);
    ASSERT_EQ(rig.linesStartingWith("MessageBox").size(), 1u);
    EXPECT_NE(rig.linesStartingWith("MessageBox")[0].find(deep + "/ring.wav"), std::string::npos);
}

TEST(SoundPathTest, PartsOfLinuxPaths) {
    struct Case {
        const char* path;
        const char* directory;
        const char* name;
        const char* extension;
    };
    const Case cases[] = {
        {"/snd/RING.WAV", "/snd/", "RING", ".WAV"},
        {"/snd/door.bell.wav", "/snd/", "door.bell", ".wav"},
        {"ring", "", "ring", ""},
        {"", "", "", ""},
        {"/a b/c:d.wav", "/a b/", "c:d", ".wav"},
    };
    for (const Case& c : cases) {
        const SoundPathParts parts = SplitSoundPath(c.path);
        EXPECT_EQ(parts.directory, c.directory) << c.path;
        EXPECT_EQ(parts.name, c.name) << c.path;
        EXPECT_EQ(parts.extension, c.extension) << c.path;
    }
}

// ---- The help hook ----

// A filter installed before the help hook, to see what the hook passes on.
class OlderFilter : public MessageFilter {
  public:
    std::vector<MSG> seen;
    LRESULT Filter(int, const MSG& message) override {
        seen.push_back(message);
        return 0;
    }
};

class HelpKeyDialog : public ModalDialog {
  public:
    HelpKeyDialog(Platform& p) : ModalDialog(p, "layouts"), hook(p) {}
    DialogHelpHook hook;
    int helpKeys = 0;

  private:
    void SetupWindow() override { hook.Install(); }
    void OnHelpKey() override { ++helpKeys; }
    void OnDestroy() override { hook.Remove(); }
};

TEST(DialogHelpHookTest, F1DownBecomesOneHelpKeyAndEverythingElsePassesOn) {
    DialogRig rig;
    OlderFilter older;
    const HHOOK olderHook = rig.dialogs.SetWindowsHookEx(WH_MSGFILTER, &older);
    HelpKeyDialog dialog(rig.platform);
    rig.run(dialog, [&](HWND d) {
        rig.dialogs.keyDown(d, VK_F1);
        rig.dialogs.keyDown(d, 0x41);
        const MSG up{d, WM_KEYUP, VK_F1, 0};
        EXPECT_EQ(dialog.hook.Filter(0, up), 0);
        EXPECT_EQ(dialog.hook.Filter(-1, MSG{d, WM_KEYDOWN, VK_F1, 0}), 0) << "negative codes pass";
        dialog.hook.Install();  // again: still one hook of its own
        EXPECT_EQ(rig.dialogs.messageFilterCount(), 2u);
    });
    EXPECT_EQ(dialog.helpKeys, 1);
    ASSERT_EQ(older.seen.size(), 3u);
    EXPECT_EQ(older.seen[0].wParam, 0x41);
    EXPECT_EQ(older.seen[1].message, WM_KEYUP);
    EXPECT_EQ(rig.dialogs.messageFilterCount(), 1u);
    rig.dialogs.UnhookWindowsHookEx(olderHook);
}

}  // namespace
}  // namespace lg::test
