#include "platform/core/dialog_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/dialog_dump.h"
#include "platform/core/event_pump.h"
#include "support/temp_dir.h"

namespace lg {
namespace {

struct Note {
    UINT message;
    int id;     // WM_COMMAND: the control; WM_VSCROLL: the spinner
    UINT code;  // the notification or scroll code
    bool operator==(const Note&) const = default;
};

// A dialog's logic that records what it receives and lets a test act on some messages.
class RecordingDialog : public DialogProc {
  public:
    std::vector<Note> notes;
    std::function<void(HWND)> onInit;
    std::map<int, std::function<void(HWND, UINT)>> onCommand;
    std::function<void(HWND, UINT, WPARAM)> onOther;
    int destroyed = 0;

    bool DlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case WM_INITDIALOG:
                notes.push_back({message, 0, 0});
                if (onInit) onInit(dialog);
                return true;
            case WM_COMMAND: {
                notes.push_back({message, wParam, HighWord(lParam)});
                auto found = onCommand.find(wParam);
                if (found != onCommand.end()) found->second(dialog, HighWord(lParam));
                return true;
            }
            case WM_VSCROLL:
                notes.push_back({message, LowWord(lParam), wParam});
                return true;
            case WM_DESTROY:
                ++destroyed;
                return true;
            default:
                if (onOther) onOther(dialog, message, wParam);
                return false;
        }
    }
    std::vector<Note> commands() const {
        std::vector<Note> result;
        for (const Note& n : notes)
            if (n.message == WM_COMMAND) result.push_back(n);
        return result;
    }
};

DialogTemplate Sample() {
    DialogTemplate t;
    t.name = "SAMPLE";
    t.caption = "Sample";
    t.cx = 200;
    t.cy = 100;
    t.controls = {
        {kNoId, ControlKind::Static, "&Name:", 4, 4, 40, 8, 0},
        {100, ControlKind::Edit, "", 50, 4, 80, 12, kTabStop},
        {101, ControlKind::Spinner, "", 130, 4, 8, 12, 0},
        {102, ControlKind::Check, "&Fast", 4, 20, 60, 10, kTabStop | kThreeState},
        {103, ControlKind::List, "", 4, 34, 80, 40, kTabStop},
        {IDOK, ControlKind::Button, "O&K", 150, 80, 40, 14, kTabStop | kDefaultButton},
        {IDCANCEL, ControlKind::Button, "Cancel", 100, 80, 40, 14, kTabStop},
    };
    return t;
}

class DialogSystemTest : public ::testing::Test {
  protected:
    DialogSystemTest()
        : windows(scheduler, transcript), pump(scheduler), dialogs(windows, transcript) {
        windows.setEventPump(&pump);
        transcript.setEnabled(true);
        transcript.setPrinting(false);
        CreateWindowSpec spec;
        spec.title = "Lineglow";
        spec.style = WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
        main = windows.CreateWindow(spec, nullptr);
    }

    // Runs the dialog; `whileOpen` runs inside its modal loop, after which the dialog is
    // cancelled unless it already ended.
    int run(RecordingDialog& proc, std::function<void(HWND)> whileOpen,
            const DialogTemplate& t = Sample()) {
        if (!proc.onCommand.count(IDCANCEL))
            proc.onCommand[IDCANCEL] = [this](HWND d, UINT) { dialogs.EndDialog(d, IDCANCEL); };
        if (!proc.onCommand.count(IDOK))
            proc.onCommand[IDOK] = [this](HWND d, UINT) { dialogs.EndDialog(d, IDOK); };
        windows.postTask([this, whileOpen] {
            const HWND open = dialogs.activeDialog();
            ASSERT_NE(open, 0u);
            if (whileOpen) whileOpen(open);
            if (dialogs.activeDialog() == open) dialogs.cancel(open);
        });
        return dialogs.DialogBoxIndirect(t, main, proc);
    }

    VirtualScheduler scheduler;
    Transcript transcript;
    WindowSystem windows;
    HeadlessPump pump;
    DialogSystem dialogs;
    HWND main = 0;
};

TEST_F(DialogSystemTest, RunsModallyAsTheActiveWindowAndReturnsTheEndResult) {
    RecordingDialog proc;
    HWND seen = 0;
    proc.onInit = [&](HWND d) {
        EXPECT_EQ(transcript.lines().size(), 0u) << "set up before it shows";
        dialogs.SetDlgItemText(d, 100, "3");
    };
    proc.onCommand[102] = [&](HWND d, UINT) { dialogs.EndDialog(d, 42); };
    const int result = run(proc, [&](HWND d) {
        seen = d;
        EXPECT_EQ(windows.GetActiveWindow(), d);
        EXPECT_EQ(windows.GetParent(d), main) << "a popup owned by its parent";
        EXPECT_EQ(dialogs.GetDlgItemText(d, 100, 50), "3");
        EXPECT_EQ(dialogs.click(d, 102), "");
    });
    EXPECT_EQ(result, 42);
    EXPECT_FALSE(windows.IsWindow(seen));
    EXPECT_EQ(proc.destroyed, 1);
    EXPECT_EQ(windows.GetActiveWindow(), main);
    EXPECT_EQ(transcript.lines(),
              (std::vector<std::string>{"Dialog: Sample", "Dialog closed: Sample"}));
}

TEST_F(DialogSystemTest, ProgramAndUserTextChangesBothNotifyOnce) {
    RecordingDialog proc;
    run(proc, [&](HWND d) {
        proc.notes.clear();
        dialogs.SetDlgItemText(d, 100, "25");
        dialogs.SetDlgItemText(d, kNoId, "ignored");
        dialogs.LimitDlgItemText(d, 100, 3);
        EXPECT_EQ(dialogs.typeText(d, 100, "123456"), "");
        EXPECT_EQ(dialogs.GetDlgItemText(d, 100, 50), "123") << "cut to the limit as typing is";
        EXPECT_EQ(dialogs.GetDlgItemText(d, 100, 2), "12");
    });
    const std::vector<Note> changes = {{WM_COMMAND, 100, EN_CHANGE}, {WM_COMMAND, 100, EN_CHANGE}};
    std::vector<Note> seen;
    for (const Note& n : proc.commands())
        if (n.code == EN_CHANGE) seen.push_back(n);
    EXPECT_EQ(seen, changes);
}

TEST_F(DialogSystemTest, ClicksNotifyAndLeaveTheCheckStateToTheProgram) {
    RecordingDialog proc;
    run(proc, [&](HWND d) {
        dialogs.CheckDlgButton(d, 102, BST_INDETERMINATE);
        EXPECT_EQ(dialogs.click(d, 102), "");
        EXPECT_EQ(dialogs.IsDlgButtonChecked(d, 102), BST_INDETERMINATE);
        dialogs.EnableDlgItem(d, 102, false);
        EXPECT_EQ(dialogs.click(d, 102), "control 102 is disabled");
        EXPECT_EQ(dialogs.click(d, 100), "control 100 is an edit field, not a button");
        EXPECT_EQ(dialogs.click(d, 7), "the dialog has no control 7");
        EXPECT_EQ(dialogs.typeText(d, 102, "x"), "control 102 is a check, not an edit field");
    });
    int clicks = 0;
    for (const Note& n : proc.commands()) clicks += n.id == 102 && n.code == BN_CLICKED;
    EXPECT_EQ(clicks, 1);
}

TEST_F(DialogSystemTest, EnterPressesTheDefaultButtonOnlyWhileItIsEnabled) {
    RecordingDialog proc;
    int oks = 0;
    proc.onCommand[IDOK] = [&](HWND, UINT) { ++oks; };
    run(proc, [&](HWND d) {
        dialogs.EnableDlgItem(d, IDOK, false);
        dialogs.enter(d);
        EXPECT_EQ(oks, 0);
        dialogs.EnableDlgItem(d, IDOK, true);
        dialogs.enter(d);
        EXPECT_EQ(oks, 1);
        windows.SendMessage(d, WM_CLOSE, 0, 0);  // the caption's close box
    });
    EXPECT_EQ(proc.commands().back(), (Note{WM_COMMAND, IDCANCEL, BN_CLICKED}));
}

TEST_F(DialogSystemTest, TheListFollowsTheFocusAndSelectionNotifications) {
    RecordingDialog proc;
    proc.onInit = [&](HWND d) {
        for (const char* entry : {"[..]", "[media]", "[-/-]"}) dialogs.ListAddString(d, 103, entry);
    };
    // As the file dialog does: a list that loses the focus loses its selection.
    proc.onCommand[103] = [&](HWND d, UINT code) {
        if (code == LBN_KILLFOCUS) dialogs.ListSetCurSel(d, 103, LB_ERR);
    };
    run(proc, [&](HWND d) {
        EXPECT_EQ(dialogs.GetFocusId(d), 100) << "the first tab stop";
        proc.notes.clear();
        EXPECT_EQ(dialogs.doubleClickEntry(d, 103, 1), "");
        EXPECT_EQ(dialogs.GetFocusId(d), 103);
        EXPECT_EQ(dialogs.ListCurSel(d, 103), 1);
        EXPECT_EQ(DumpDialog(*dialogs.dialog(d)).find("103 list - 1 \"[media]\"\n  \"[..]\"\n"),
                  DumpDialog(*dialogs.dialog(d)).find("103 list"));
        dialogs.selectEntry(d, 103, 1);  // no change: no notification
        EXPECT_EQ(dialogs.click(d, IDCANCEL), "");
    });
    EXPECT_EQ(proc.commands(), (std::vector<Note>{{WM_COMMAND, 100, EN_KILLFOCUS},
                                                  {WM_COMMAND, 103, LBN_SETFOCUS},
                                                  {WM_COMMAND, 103, LBN_SELCHANGE},
                                                  {WM_COMMAND, 103, LBN_DBLCLK},
                                                  {WM_COMMAND, 103, LBN_KILLFOCUS},
                                                  {WM_COMMAND, IDCANCEL, BN_CLICKED}}));
}

TEST_F(DialogSystemTest, SpinnerCodesArriveWithTheSpinnersId) {
    RecordingDialog proc;
    run(proc, [&](HWND d) {
        for (UINT code : {SB_LINEUP, SB_PAGEDOWN, SB_ENDSCROLL}) dialogs.scroll(d, 101, code);
        EXPECT_EQ(dialogs.scroll(d, 103, SB_LINEUP), "control 103 is a list, not a spinner");
    });
    std::vector<Note> scrolls;
    for (const Note& n : proc.notes)
        if (n.message == WM_VSCROLL) scrolls.push_back(n);
    EXPECT_EQ(scrolls, (std::vector<Note>{{WM_VSCROLL, 101, SB_LINEUP},
                                          {WM_VSCROLL, 101, SB_PAGEDOWN},
                                          {WM_VSCROLL, 101, SB_ENDSCROLL}}));
}

// A hook procedure as the help hook is: it acts on F1 key-downs and passes everything on.
class KeyFilter : public MessageFilter {
  public:
    KeyFilter(Dialogs& dialogs, std::vector<std::string>& log, std::string name, bool consume)
        : dialogs_(dialogs), log_(log), name_(std::move(name)), consume_(consume) {}
    HHOOK hook = 0;
    LRESULT Filter(int code, const MSG& message) override {
        log_.push_back(name_ + " " + std::to_string(message.wParam));
        if (consume_) return 1;
        return dialogs_.CallNextHookEx(hook, code, message);
    }

  private:
    Dialogs& dialogs_;
    std::vector<std::string>& log_;
    std::string name_;
    bool consume_;
};

TEST_F(DialogSystemTest, MessageFiltersSeeKeysNewestFirstAndChainOn) {
    std::vector<std::string> log;
    KeyFilter older(dialogs, log, "older", false);
    KeyFilter newer(dialogs, log, "newer", false);
    older.hook = dialogs.SetWindowsHookEx(WH_MSGFILTER, &older);
    newer.hook = dialogs.SetWindowsHookEx(WH_MSGFILTER, &newer);
    EXPECT_EQ(dialogs.SetWindowsHookEx(3, &older), 0u) << "only message filters";
    EXPECT_EQ(dialogs.messageFilterCount(), 2u);
    RecordingDialog proc;
    run(proc, [&](HWND d) {
        dialogs.keyDown(d, VK_F1);
        EXPECT_TRUE(dialogs.UnhookWindowsHookEx(newer.hook));
        EXPECT_FALSE(dialogs.UnhookWindowsHookEx(newer.hook));
        dialogs.keyDown(d, VK_F1);
    });
    dialogs.keyDown(main, VK_F1);  // no dialog runs: no filter is called
    EXPECT_EQ(log, (std::vector<std::string>{"newer 112", "older 112", "older 112"}));
    EXPECT_EQ(dialogs.messageFilterCount(), 1u);
}

TEST_F(DialogSystemTest, ClosingTheOwnerEndsNestedDialogsOnce) {
    RecordingDialog outer;
    RecordingDialog inner;
    int innerResult = 0;
    outer.onCommand[102] = [&](HWND d, UINT) {
        windows.postTask([&] { windows.SendMessage(main, WM_CLOSE, 0, 0); });
        innerResult = dialogs.DialogBoxIndirect(Sample(), d, inner);
    };
    const int outerResult = run(outer, [&](HWND d) { dialogs.click(d, 102); });
    EXPECT_EQ(innerResult, -1);
    EXPECT_EQ(outerResult, -1);
    EXPECT_EQ(inner.destroyed, 1);
    EXPECT_EQ(outer.destroyed, 1);
    EXPECT_FALSE(windows.IsWindow(main));
    EXPECT_TRUE(dialogs.running().empty());
    EXPECT_EQ(transcript.lines(),
              (std::vector<std::string>{"Dialog: Sample", "Dialog: Sample", "Dialog closed: Sample",
                                        "Dialog closed: Sample"}));
}

TEST_F(DialogSystemTest, EndingDuringSetUpShowsNothing) {
    RecordingDialog proc;
    proc.onInit = [&](HWND d) { dialogs.EndDialog(d, 7); };
    EXPECT_EQ(dialogs.DialogBoxIndirect(Sample(), main, proc), 7);
    EXPECT_EQ(proc.destroyed, 1);
    EXPECT_TRUE(transcript.lines().empty());
}

TEST_F(DialogSystemTest, ColourDialogWithoutAChooserIsCancelledAndNoted) {
    CustomColours custom{};
    CHOOSECOLOR record{main, RGB(1, 2, 3), &custom, CC_RGBINIT | CC_FULLOPEN};
    EXPECT_FALSE(dialogs.ChooseColor(record));
    EXPECT_EQ(record.rgbResult, RGB(1, 2, 3));
    EXPECT_EQ(transcript.lines().back(), "ChooseColor: 1 2 3 -> Cancel");
}

TEST_F(DialogSystemTest, NearestColourOnPaletteDisplaysOnly) {
    EXPECT_EQ(dialogs.GetNearestColor(main, RGB(250, 10, 10)), RGB(250, 10, 10));
    dialogs.setScreenBitsPerPixel(8);
    EXPECT_EQ(dialogs.GetNearestColor(main, RGB(250, 10, 10)), RGB(255, 0, 0));
    EXPECT_EQ(dialogs.GetNearestColor(main, RGB(190, 190, 190)), RGB(192, 192, 192));
}

TEST(DumpDialogTest, OneLinePerControlWithEscapes) {
    DialogState state;
    for (const ControlTemplate& t : Sample().controls) {
        ControlState c;
        c.control = t;
        c.text = t.text;
        state.controls.push_back(c);
    }
    state.controls[1].text = "a\"b\\c\r\n\t\x01";
    state.controls[3].check = BST_INDETERMINATE;
    state.controls[5].enabled = false;
    state.controls[4].entries = {"one", "two"};
    EXPECT_EQ(DumpDialog(state),
              "-1 static - 1 \"&Name:\"\n"
              "100 edit - 1 \"a\\\"b\\\\c\\r\\n\\t\\x01\"\n"
              "101 spinner - 1 \"\"\n"
              "102 check 2 1 \"&Fast\"\n"
              "103 list - 1 \"\"\n"
              "  \"one\"\n"
              "  \"two\"\n"
              "1 button - 0 \"O&K\"\n"
              "2 button - 1 \"Cancel\"\n");
}

// ---- File dialog listings ----

struct MaskCase {
    const char* name;
    const char* mask;
    bool matches;
};

TEST(MatchesMaskTest, DosWildcardsWithoutRegardToCase) {
    const MaskCase cases[] = {
        {"ring.wav", "*.wav", true}, {"RING.WAV", "*.wav", true}, {"ring.wave", "*.wav", false},
        {"notes", "*.*", true},      {"a.b.wav", "*.wav", true},  {"ring.wav", "r??g.*", true},
        {"ring.wav", "ring", false}, {"ring", "ring", true},      {"x.wav", "*", true},
    };
    for (const MaskCase& c : cases)
        EXPECT_EQ(MatchesMask(c.name, c.mask), c.matches) << c.name << " " << c.mask;
}

class DirectoryListTest : public ::testing::Test {
  protected:
    DirectoryListTest() : lister(dir.path() + "/sounds", "/home/someone") {
        std::filesystem::create_directories(dir.path() + "/sounds/Media");
        std::filesystem::create_directories(dir.path() + "/sounds/.hidden");
        for (const char* name : {"Ring.WAV", "connect.wav", "notes.txt", ".secret.wav"})
            std::ofstream(dir.path() + "/sounds/" + name) << "x";
    }
    std::vector<std::string> shown(const std::optional<DirectoryListing>& listing) {
        std::vector<std::string> names;
        if (listing)
            for (const DirectoryEntry& e : listing->entries) names.push_back(e.shown);
        return names;
    }
    test::TempDir dir;
    DirectoryLister lister;
};

TEST_F(DirectoryListTest, FilesMatchTheMaskAndDirectoriesComeWithDrives) {
    EXPECT_EQ(shown(lister.list("*.wav", true, false, false)),
              (std::vector<std::string>{"connect.wav", "Ring.WAV"}));
    const auto dirs = lister.list("*.*", false, true, true);
    EXPECT_EQ(shown(dirs), (std::vector<std::string>{"[..]", "[Media]", "[-/-]", "[-~-]"}));
    EXPECT_EQ(dirs->entries[1].selected, "Media/");
    EXPECT_EQ(dirs->entries[3].selected, "/home/someone/");
    EXPECT_EQ(dirs->directory, dir.path() + "/sounds");
    EXPECT_NE(lister.list("/", false, true, false)->entries.front().shown, "[..]")
        << "no [..] at the root";
}

TEST_F(DirectoryListTest, ADirectoryAloneListsEverythingAndAMissingOneFails) {
    const auto listing = lister.list("Media", true, false, false);
    ASSERT_TRUE(listing);
    EXPECT_EQ(listing->mask, "*.*");
    EXPECT_EQ(listing->directory, dir.path() + "/sounds/Media");
    EXPECT_FALSE(lister.list("missing/*.wav", true, false, false));
    EXPECT_FALSE(lister.list("notes.txt/*.wav", true, false, false));
}

TEST_F(DirectoryListTest, FullPathsKeepCaseAndResolveDots) {
    const std::string cur = dir.path() + "/sounds";
    EXPECT_EQ(lister.fullPath("Ring.WAV"), cur + "/Ring.WAV");
    EXPECT_EQ(lister.fullPath("../x/./y.wav"), dir.path() + "/x/y.wav");
    EXPECT_EQ(lister.fullPath("Media/"), cur + "/Media/");
    EXPECT_EQ(lister.fullPath("~/a.wav"), "/home/someone/a.wav");
    EXPECT_EQ(lister.fullPath("/.."), "/");
}

}  // namespace
}  // namespace lg
