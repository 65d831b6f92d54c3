// The lineglow command on an X server with openbox and xterms, watching a pty as COM1: the lamp
// strip over the active xterm's caption, nothing over a dialog or the program's own window, the
// strip gone when the xterm is minimised, the panel kept on top, the live icon of the minimised
// window, and a drag that moves the panel with the pointer.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <thread>

#include "display/display_rig.h"
#include "display/lit_patches.h"
#include "platform/core/image_blit.h"
#include "platform/posix/profile_ini.h"
#include "platform/qt/qt_image.h"
#include "running_program.h"
#include "settings/settings_file.h"
#include "support/ini_text.h"
#include "support/pty_pair.h"
#include "x_session.h"

namespace lg {
namespace {

using test::XSession;

constexpr int kStripWidth = 94;  // Orientation Title 3
constexpr Point kPanelAt{600, 500};

// _NET_WM_ICON: width, height, then ARGB pixels, for each size.
std::vector<Image> IconsOf(const std::vector<std::uint32_t>& property) {
    std::vector<Image> icons;
    for (std::size_t i = 0; i + 2 <= property.size();) {
        const int w = static_cast<int>(property[i]), h = static_cast<int>(property[i + 1]);
        const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
        if (i + 2 + count > property.size()) break;
        Image icon(w, h);
        for (std::size_t p = 0; p < count; ++p) {
            const std::uint32_t argb = property[i + 2 + p];
            icon.pixels[p] =
                RGB(static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
                    static_cast<std::uint8_t>(argb));
        }
        icons.push_back(std::move(icon));
        i += 2 + count;
    }
    return icons;
}

class Desktop : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!session.missing().empty()) GTEST_SKIP() << session.missing();
        ASSERT_FALSE(pty.slaveName().empty());
        std::filesystem::create_directories(session.dir().file("win"));
        std::filesystem::create_directories(session.dir().file("prog"));
        session.dir().write("win/SYSTEM.INI",
                            test::DevicesSection(session.dir().file("no-such-device"))
                                .map("COM1", pty.slaveName())
                                .text());
    }

    xcb_window_t startXterm(const std::string& title, const std::string& geometry) {
        session.start({"xterm", "-geometry", geometry, "-title", title, "-e", "sleep", "600"});
        xcb_window_t window = XCB_NONE;
        session.waitFor([&] { return (window = session.clientNamed(title)) != XCB_NONE; });
        return window;
    }

    // The panel at kPanelAt with these settings of COM1; extra arguments after the port.
    xcb_window_t startLineglow(const std::string& comSettings,
                               std::vector<std::string> extra = {}) {
        session.dir().write(
            "win/LINEGLOW.INI",
            test::MainSection(1) +
                test::PortSection("COM1", "Window Position X=" + std::to_string(kPanelAt.x) +
                                              "\nWindow Position Y=" + std::to_string(kPanelAt.y) +
                                              "\n" + comSettings));
        std::vector<std::string> argv{LINEGLOW_BINARY,
                                      "--machine",
                                      "host",
                                      "--windir",
                                      session.dir().file("win"),
                                      "--progdir",
                                      session.dir().file("prog"),
                                      "1"};
        argv.insert(argv.end(), extra.begin(), extra.end());
        lineglow = &session.start(argv, {"QT_QPA_PLATFORM=xcb", "LINEGLOW_SOUND_DEVICE=null"});
        xcb_window_t window = XCB_NONE;
        session.waitFor([&] { return (window = session.clientNamed("COM 1")) != XCB_NONE; });
        return window;
    }

    void activate(xcb_window_t window) {
        session.xdotool({"windowactivate", "--sync", std::to_string(window)});
    }

    // What the program draws into a caption with the settings it loaded: the strip with its
    // traffic lamps dark and its line lamps showing no light (a pty cannot tell its lines).
    Image expectedStrip() {
        IniProfile profile(session.dir().file("win"));
        test::DisplayRig rig;
        LoadPortSettings(profile, session.dir().file("win/LINEGLOW.INI"), 1, -99, false, 1024, 768,
                         rig.settings());
        const HWND xterm = rig.desktop.open("xterm", "xterm",
                                            WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU |
                                                WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
                                            Rect{0, 0, 500, 300}, 0);
        rig.state().portCondition = PortCondition::LinesUnknown;
        rig.Paint();
        const auto& drawn = rig.desktop.find(xterm)->drawn;
        return drawn.empty() ? Image{} : drawn[0].image;
    }

    // Where the strip stands over an xterm: at the right, before the minimise and maximise
    // boxes (19 pixels each) and the sizing frame (4), filling the caption from below the
    // frame's top line to above its bottom line. How tall that is depends on the window
    // manager's font, and so on the fonts the machine has.
    Rect stripRect(xcb_window_t xterm) {
        const Rect frame = session.frameRect(xterm);
        const auto extents = session.cardinals(xterm, "_NET_FRAME_EXTENTS");
        const int captionRows = extents.size() == 4 ? static_cast<int>(extents[2]) - 2 : 0;
        const int left = frame.left + frame.width() - kStripWidth - 2 * 19 - 4;
        return Rect{left, frame.top + 1, left + kStripWidth, frame.top + 1 + captionRows};
    }

    // The overlays stay as they are for a while (several samples of the program).
    bool noOverlayFor(int ms) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            if (!session.captionOverlays().empty()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    }

    std::vector<Image> WindowIcons(xcb_window_t window) {
        return IconsOf(session.cardinals(window, "_NET_WM_ICON"));
    }

    XSession session;
    test::PtyPair pty;
    test::RunningProgram* lineglow = nullptr;
};

TEST_F(Desktop, StripOverTheActiveXtermsCaptionOnlyThere) {
    const xcb_window_t xterm = startXterm("e2e terminal", "80x24+100+100");
    const xcb_window_t panel = startLineglow("Title=1\n");
    ASSERT_NE(xterm, XCB_NONE);
    ASSERT_NE(panel, XCB_NONE) << session.log("lineglow");
    activate(xterm);

    const Image drawn = expectedStrip();
    ASSERT_EQ(drawn.width, kStripWidth);
    const Rect at = stripRect(xterm);
    ASSERT_GT(at.height(), 0);
    // Drawn for the program's own caption, fitted into the real one.
    const Image expected = StretchImage(drawn, Size{at.width(), at.height()});
    const bool shown = session.waitFor([&] { return session.screenshot(at) == expected; });
    EXPECT_TRUE(shown) << "no strip at " << at.left << "," << at.top << "\n"
                       << session.log("lineglow");
    EXPECT_EQ(session.captionOverlays().size(), 1u);

    // Minimised, the xterm has no caption to draw into.
    session.xdotool({"windowminimize", "--sync", std::to_string(xterm)});
    EXPECT_TRUE(session.waitFor([&] { return session.captionOverlays().empty(); }));

    // A dialog and the program's own window get nothing.
    const xcb_window_t dialog = startXterm("e2e dialog", "40x10+300+300");
    ASSERT_NE(dialog, XCB_NONE);
    const xcb_atom_t dialogType = session.atom("_NET_WM_WINDOW_TYPE_DIALOG");
    xcb_change_property(session.x(), XCB_PROP_MODE_REPLACE, dialog,
                        session.atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &dialogType);
    xcb_flush(session.x());
    activate(dialog);
    EXPECT_TRUE(noOverlayFor(1500)) << "a strip over a dialog";
    activate(panel);
    EXPECT_TRUE(noOverlayFor(1500)) << "a strip over the program's own window";

    // Back on the xterm, the strip comes back; it goes when the program ends.
    session.xdotool({"windowactivate", std::to_string(xterm)});
    EXPECT_TRUE(session.waitFor([&] { return session.captionOverlays().size() == 1; }));
    lineglow->stop();
    EXPECT_TRUE(session.captionOverlays().empty());
}

TEST_F(Desktop, PanelStaysOnTopAndShowsItsLiveIconWhenMinimised) {
    const xcb_window_t xterm = startXterm("e2e terminal", "80x24+500+450");
    // The program minimises itself and then snapshots what it painted as its icon.
    session.dir().write("run.scn", "at 2500 menu 61472\nat 4000 snapshot " +
                                       session.dir().file("icon.png") + "\nat 60000 end\n");
    const xcb_window_t panel =
        startLineglow("OnTop=1\n", {"--scenario", session.dir().file("run.scn")});
    ASSERT_NE(panel, XCB_NONE) << session.log("lineglow");
    const xcb_atom_t above = session.atom("_NET_WM_STATE_ABOVE");
    EXPECT_TRUE(session.waitFor([&] {
        const auto state = session.atoms(panel, "_NET_WM_STATE");
        return std::find(state.begin(), state.end(), above) != state.end();
    }));

    // The xterm, active and raised, stays below the panel.
    activate(xterm);
    session.xdotool({"windowraise", std::to_string(xterm)});
    const auto stacking = session.stacking();
    const auto panelAt = std::find(stacking.begin(), stacking.end(), panel);
    const auto xtermAt = std::find(stacking.begin(), stacking.end(), xterm);
    ASSERT_NE(panelAt, stacking.end());
    EXPECT_GT(panelAt - stacking.begin(), xtermAt - stacking.begin());

    // Written whole: it reads as the 32 x 32 icon.
    const QString iconFile = QString::fromStdString(session.dir().file("icon.png"));
    ASSERT_TRUE(session.waitFor([&] { return QImage(iconFile).width() == 32; }))
        << session.log("lineglow");
    const auto wmState = session.words(panel, "WM_STATE");
    ASSERT_FALSE(wmState.empty());
    EXPECT_EQ(wmState[0], 3u) << "iconic";

    std::vector<int> sizes;
    for (const Image& icon : WindowIcons(panel)) sizes.push_back(icon.width);
    EXPECT_EQ(sizes, (std::vector<int>{16, 32, 48}));
}

// The emulated PC with CTS, DSR, DCD and RI on: minimised, the window's icon at each size shows
// its four lit lamps whole, DCD's column too, which the 32-pixel icon area cuts.
TEST_F(Desktop, TheWindowsIconShowsItsLampsWholeAtEverySize) {
    session.dir().write("win/LINEGLOW.INI", test::MainSection(1));
    session.dir().write(
        "run.scn",
        "at 100 line COM1 cts on\nat 100 line COM1 dsr on\nat 100 line COM1 dcd on\n"
        "at 100 line COM1 ri on\nat 1500 menu 61472\nat 60000 end\n");
    lineglow =
        &session.start({LINEGLOW_BINARY, "--scenario", session.dir().file("run.scn"), "--windir",
                        session.dir().file("win"), "--progdir", session.dir().file("prog"), "1"},
                       {"QT_QPA_PLATFORM=xcb"});
    xcb_window_t panel = XCB_NONE;
    ASSERT_TRUE(session.waitFor([&] { return (panel = session.clientNamed("COM 1")) != XCB_NONE; }))
        << session.log("lineglow");
    std::vector<Image> icons;
    ASSERT_TRUE(session.waitFor([&] {
        icons = WindowIcons(panel);
        return icons.size() == 3 && test::LitPatches(icons[0]).size() == 4;
    })) << session.log("lineglow");
    for (const Image& icon : icons) {
        SCOPED_TRACE(icon.width);
        const auto lamps = test::LitPatches(icon);
        EXPECT_EQ(lamps.size(), 4u) << "CTS, RI, DCD and DSR";
        for (const test::Patch& lamp : lamps) {
            EXPECT_GT(lamp.left, 0);
            EXPECT_LT(lamp.right, icon.width - 1) << "cut at the right";
            EXPECT_LE(std::abs(lamp.width() - lamps.front().width()), 1);
        }
    }
}

TEST_F(Desktop, DragMovesThePanelWithThePointer) {
    const xcb_window_t panel = startLineglow("");
    ASSERT_NE(panel, XCB_NONE) << session.log("lineglow");
    // Placed and sized by its first paint: layout 3 with its caption.
    ASSERT_TRUE(session.waitFor([&] {
        return session.clientRect(panel) ==
               Rect{kPanelAt.x, kPanelAt.y, kPanelAt.x + 104, kPanelAt.y + 18 + 27};
    }));
    const Rect before = session.clientRect(panel);
    const Point grab{before.left + 40, before.top + 30};  // on the lamps, not the caption
    session.xdotool({"mousemove", std::to_string(grab.x), std::to_string(grab.y)});
    session.xdotool({"mousedown", "1"});
    for (int step = 1; step <= 20; ++step) {
        session.xdotool(
            {"mousemove", std::to_string(grab.x + 5 * step), std::to_string(grab.y + 3 * step)});
    }
    session.xdotool({"mouseup", "1"});
    const Rect expected{before.left + 100, before.top + 60, before.right + 100, before.bottom + 60};
    EXPECT_TRUE(session.waitFor([&] { return session.clientRect(panel) == expected; }))
        << session.clientRect(panel).left << "," << session.clientRect(panel).top;

    // A double click still hides the caption: the panel stays where it is.
    const Point inside{expected.left + 40, expected.top + 30};
    session.xdotool({"mousemove", std::to_string(inside.x), std::to_string(inside.y), "click",
                     "--repeat", "2", "--delay", "80", "1"});
    EXPECT_TRUE(session.waitFor([&] {
        return session.clientRect(panel) ==
               Rect{expected.left, expected.top + 19, expected.right, expected.bottom};
    }));

    // The position the program tracked is the one it saves: that of the window with caption.
    EXPECT_EQ(lineglow->stop(), 0);
    const std::string ini = session.dir().read("win/LINEGLOW.INI");
    EXPECT_NE(ini.find("Window Position X=" + std::to_string(expected.left)), std::string::npos)
        << ini;
    EXPECT_NE(ini.find("Window Position Y=" + std::to_string(expected.top)), std::string::npos)
        << ini;
}

TEST_F(Desktop, KeysOfThePanelOpenTheSystemMenuAndEscClosesTheHistory) {
    const xcb_window_t panel = startLineglow("");
    ASSERT_NE(panel, XCB_NONE) << session.log("lineglow");
    const std::string id = std::to_string(panel);
    auto shown = [&](const std::string& prefix) {
        return session.waitFor([&] { return session.clientNamed(prefix) != XCB_NONE; });
    };
    auto gone = [&](const std::string& prefix) {
        return session.waitFor([&] { return session.clientNamed(prefix) == XCB_NONE; });
    };
    // Shift+F10, then the item's own letter: History.
    activate(panel);
    session.xdotool({"key", "--window", id, "shift+F10"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    session.xdotool({"key", "h"});
    ASSERT_TRUE(shown("Lineglow History")) << session.log("lineglow");
    activate(session.clientNamed("Lineglow History"));
    session.xdotool({"key", "Escape"});
    EXPECT_TRUE(gone("Lineglow History")) << "Esc closes the history window";
    // The Menu key, then S: Setup & About; Esc ends it.
    activate(panel);
    session.xdotool({"key", "--window", id, "Menu"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    session.xdotool({"key", "s"});
    ASSERT_TRUE(shown("Lineglow - Setup & About")) << session.log("lineglow");
    session.xdotool({"key", "Escape"});
    EXPECT_TRUE(gone("Lineglow - Setup & About"));
}

TEST(NoX11Display, TitleBarModeIsOffAndSaysSoOnce) {
    test::TempDir dir;
    test::PtyPair pty;
    std::filesystem::create_directories(dir.file("win"));
    dir.write("win/SYSTEM.INI", test::DevicesSection().map("COM1", pty.slaveName()).text());
    dir.write("win/LINEGLOW.INI", test::MainSection() + test::PortSection("COM1", "Title=1\n"));
    dir.write("run.scn", "at 1500 end\n");
    {
        test::RunningProgram run(
            {LINEGLOW_BINARY, "--machine", "host", "--scenario", dir.file("run.scn"), "--windir",
             dir.file("win"), "--progdir", dir.file("prog"), "1"},
            {"QT_QPA_PLATFORM=minimal", "LINEGLOW_SOUND_DEVICE=null", test::LeakSuppressions()},
            dir.file("out"));
        for (int i = 0; i < 200 && run.running(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        EXPECT_EQ(run.stop(), 0);
    }
    const std::string out = dir.read("out");
    const std::string line =
        "lineglow: no X11 display: the lamps and the connect time in other programs' captions "
        "are off\n";
    const auto first = out.find(line);
    EXPECT_NE(first, std::string::npos) << out;
    EXPECT_EQ(out.find(line, first + 1), std::string::npos) << "said once";
}

}  // namespace
}  // namespace lg
