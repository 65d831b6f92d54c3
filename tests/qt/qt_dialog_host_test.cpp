// The Qt dialog host: real widgets built from the templates, showing exactly what the program
// sets, handing the user's input back, and laid out so that nothing is cut or overlaps.
#include "platform/qt/qt_dialog_host.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <functional>

#include "platform/core/dialog_system.h"
#include "platform/qt/qt_dialog_widget.h"
#include "platform/qt/qt_event_pumps.h"
#include "platform/qt/qt_presenter.h"
#include "resources/dialog_templates.h"

namespace lg {
namespace {

struct Note {
    int id;
    UINT code;
    bool operator==(const Note&) const = default;
};

class RecordingDialog : public DialogProc {
  public:
    explicit RecordingDialog(Dialogs& dialogs) : dialogs_(dialogs) {}
    std::vector<Note> commands;
    std::vector<Note> scrolls;
    std::function<void(HWND)> onInit;
    bool DlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_INITDIALOG && onInit) onInit(dialog);
        if (message == WM_VSCROLL) scrolls.push_back({LowWord(lParam), wParam});
        if (message != WM_COMMAND) return message == WM_INITDIALOG;
        commands.push_back({wParam, HighWord(lParam)});
        if (wParam == IDCANCEL) dialogs_.EndDialog(dialog, IDCANCEL);
        return true;
    }

  private:
    Dialogs& dialogs_;
};

class KeyCounter : public MessageFilter {
  public:
    int f1 = 0;
    LRESULT Filter(int, const MSG& message) override {
        if (message.message == WM_KEYDOWN && message.wParam == VK_F1) ++f1;
        return 1;
    }
};

class QtDialogHostTest : public ::testing::Test {
  protected:
    QtDialogHostTest()
        : windows(scheduler, transcript),
          pump(scheduler),
          presenter(windows),
          dialogs(windows, transcript),
          host(dialogs, &presenter) {
        windows.setEventPump(&pump);
        CreateWindowSpec spec;
        spec.style = WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
        spec.x = 300;
        spec.y = 300;
        spec.width = 120;
        spec.height = 60;
        main = windows.CreateWindow(spec, nullptr);
    }

    // Runs the dialog; steps run one after the other with the Qt events between them handled,
    // then the dialog is cancelled.
    void run(const DialogTemplate& t, RecordingDialog& proc,
             std::vector<std::function<void(QtDialogWidget&)>> steps) {
        auto next = std::make_shared<std::function<void(std::size_t)>>();
        *next = [this, steps, next](std::size_t i) {
            const HWND open = dialogs.activeDialog();
            QtDialogWidget* widget = host.widgetOf(open);
            ASSERT_NE(widget, nullptr);
            if (i < steps.size()) {
                steps[i](*widget);
                scheduler.after(30, [next, i] { (*next)(i + 1); });
            } else {
                dialogs.cancel(open);
            }
        };
        scheduler.after(30, [next] { (*next)(0); });
        dialogs.DialogBoxIndirect(t, main, proc);
        *next = nullptr;  // it holds itself
    }

    static void Key(QWidget* target, int key, const QString& text = QString()) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
    }

    RealScheduler scheduler;
    Transcript transcript;
    WindowSystem windows;
    QtRealTimePump pump;
    QtPresenter presenter;
    DialogSystem dialogs;
    QtDialogHost host;
    HWND main = 0;
};

DialogTemplate Small() {
    DialogTemplate t;
    t.caption = "Small";
    t.cx = 160;
    t.cy = 80;
    t.controls = {
        {kNoId, ControlKind::Static, "&Rate:", 6, 8, 30, 8, 0},
        {10, ControlKind::Edit, "", 40, 6, 30, 12, kTabStop},
        {11, ControlKind::Check, "&Fast", 6, 24, 60, 10, kTabStop | kThreeState},
        {12, ControlKind::Radio, "&Round", 6, 38, 60, 10, kTabStop},
        {13, ControlKind::List, "", 80, 6, 70, 40, kTabStop},
        {14, ControlKind::Spinner, "", 70, 6, 9, 12, 0},
        {IDOK, ControlKind::Button, "O&K", 100, 60, 50, 14, kTabStop | kDefaultButton},
    };
    return t;
}

TEST_F(QtDialogHostTest, ChecksAndRadiosShowOnlyWhatTheProgramSets) {
    RecordingDialog proc(dialogs);
    proc.onInit = [&](HWND d) {
        dialogs.CheckDlgButton(d, 11, BST_INDETERMINATE);
        dialogs.SetDlgItemText(d, 10, "18");
    };
    run(Small(), proc,
        {[&](QtDialogWidget& w) {
             auto* box = qobject_cast<QCheckBox*>(w.controlWidget(11));
             ASSERT_NE(box, nullptr);
             EXPECT_EQ(box->checkState(), Qt::PartiallyChecked);
             EXPECT_EQ(qobject_cast<QLineEdit*>(w.controlWidget(10))->text(), "18");
             box->click();
             qobject_cast<QAbstractButton*>(w.controlWidget(12))->click();
         },
         [&](QtDialogWidget& w) {
             EXPECT_EQ(qobject_cast<QCheckBox*>(w.controlWidget(11))->checkState(),
                       Qt::PartiallyChecked);
             EXPECT_FALSE(qobject_cast<QRadioButton*>(w.controlWidget(12))->isChecked());
             dialogs.CheckDlgButton(w.handle(), 12, BST_CHECKED);
             EXPECT_TRUE(qobject_cast<QRadioButton*>(w.controlWidget(12))->isChecked());
         }});
    std::vector<Note> clicks;
    for (const Note& n : proc.commands)
        if (n.code == BN_CLICKED) clicks.push_back(n);
    EXPECT_EQ(clicks,
              (std::vector<Note>{{11, BN_CLICKED}, {12, BN_CLICKED}, {IDCANCEL, BN_CLICKED}}));
}

TEST_F(QtDialogHostTest, TypingListsEnterAndEscReachTheProgram) {
    RecordingDialog proc(dialogs);
    proc.onInit = [&](HWND d) {
        for (const char* entry : {"one", "two"}) dialogs.ListAddString(d, 13, entry);
    };
    run(Small(), proc,
        {[&](QtDialogWidget& w) { Key(w.controlWidget(10), Qt::Key_7, "7"); },
         [&](QtDialogWidget& w) {
             EXPECT_EQ(dialogs.GetDlgItemText(w.handle(), 10, 10), "7");
             qobject_cast<QListWidget*>(w.controlWidget(13))->setCurrentRow(1);
         },
         [&](QtDialogWidget& w) {
             EXPECT_EQ(dialogs.ListCurSel(w.handle(), 13), 1);
             dialogs.ListSetCurSel(w.handle(), 13, LB_ERR);
             EXPECT_EQ(qobject_cast<QListWidget*>(w.controlWidget(13))->currentRow(), -1);
             Key(w.controlWidget(13), Qt::Key_Return);
         },
         [&](QtDialogWidget& w) { Key(&w, Qt::Key_Escape); },
         [&](QtDialogWidget&) { ADD_FAILURE() << "Esc should have ended the dialog"; }});
    auto has = [&](Note note) {
        return std::find(proc.commands.begin(), proc.commands.end(), note) != proc.commands.end();
    };
    EXPECT_TRUE(has({10, EN_CHANGE}));
    EXPECT_TRUE(has({13, LBN_SELCHANGE}));
    EXPECT_TRUE(has({IDOK, BN_CLICKED})) << "Enter in the list is the default button";
    EXPECT_TRUE(has({IDCANCEL, BN_CLICKED}));
}

// Two radio groups between an edit field and a check box, as the setup dialogs have them.
DialogTemplate Groups() {
    DialogTemplate t;
    t.caption = "Groups";
    t.cx = 160;
    t.cy = 90;
    const std::uint32_t first = kTabStop | kGroupStart;
    t.controls = {
        {10, ControlKind::Edit, "", 6, 6, 30, 12, first},
        {21, ControlKind::Radio, "One", 6, 22, 40, 10, first},
        {22, ControlKind::Radio, "Two", 50, 22, 40, 10, kTabStop},
        {23, ControlKind::Radio, "Three", 94, 22, 40, 10, kTabStop},
        {31, ControlKind::Radio, "Left", 6, 36, 40, 10, first},
        {32, ControlKind::Radio, "Right", 50, 36, 40, 10, kTabStop},
        {40, ControlKind::Check, "Box", 6, 50, 40, 10, first},
        {IDOK, ControlKind::Button, "OK", 100, 70, 50, 14, first | kDefaultButton},
    };
    return t;
}

TEST_F(QtDialogHostTest, TabStopsOncePerRadioGroupAndArrowsChooseWithinIt) {
    RecordingDialog proc(dialogs);
    proc.onInit = [&](HWND d) { dialogs.CheckDlgButton(d, 22, BST_CHECKED); };
    std::vector<int> focused;
    auto press = [](QtDialogWidget& w, int key, Qt::KeyboardModifiers modifiers = {}) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(target, &event);
    };
    auto note = [&](QtDialogWidget& w) {
        for (int id : {10, 21, 22, 23, 31, 32, 40, IDOK})
            if (w.controlWidget(id) == QApplication::focusWidget()) focused.push_back(id);
    };
    run(Groups(), proc, {[&](QtDialogWidget& w) {
            w.activateWindow();
            QApplication::setActiveWindow(&w);
            w.controlWidget(10)->setFocus(Qt::OtherFocusReason);
            press(w, Qt::Key_Tab);
            note(w);  // the checked one of the first group
            press(w, Qt::Key_Tab);
            note(w);  // the first of a group with none checked
            press(w, Qt::Key_Tab);
            note(w);  // past the group
            press(w, Qt::Key_Backtab, Qt::ShiftModifier);
            press(w, Qt::Key_Backtab, Qt::ShiftModifier);
            note(w);  // back to the checked one
            press(w, Qt::Key_Down);
            note(w);
            press(w, Qt::Key_Right);
            note(w);  // round the group
            press(w, Qt::Key_Up);
            note(w);
        }});
    EXPECT_EQ(focused, (std::vector<int>{22, 31, 40, 22, 23, 21, 23}));
    std::vector<int> clicked;
    for (const Note& n : proc.commands)
        if (n.code == BN_CLICKED && n.id != IDCANCEL) clicked.push_back(n.id);
    EXPECT_EQ(clicked, (std::vector<int>{23, 21, 23})) << "an arrow chooses, Tab only moves";
}

TEST_F(QtDialogHostTest, TheSpinnersArrowsSendLineCodesAndTheEndOfTheScroll) {
    RecordingDialog proc(dialogs);
    run(Small(), proc, {[&](QtDialogWidget& w) {
            const auto arrows = w.controlWidget(14)->findChildren<QAbstractButton*>();
            ASSERT_EQ(arrows.size(), 2);
            EXPECT_EQ(w.controlWidget(14)->focusPolicy(), Qt::NoFocus);
            arrows[0]->click();
            arrows[1]->click();
        }});
    EXPECT_EQ(proc.scrolls,
              (std::vector<Note>{
                  {14, SB_LINEUP}, {14, SB_ENDSCROLL}, {14, SB_LINEDOWN}, {14, SB_ENDSCROLL}}));
}

TEST_F(QtDialogHostTest, F1GoesToTheMessageFiltersOnce) {
    KeyCounter counter;
    const HHOOK hook = dialogs.SetWindowsHookEx(WH_MSGFILTER, &counter);
    RecordingDialog proc(dialogs);
    run(Small(), proc,
        {[&](QtDialogWidget& w) { Key(w.controlWidget(10), Qt::Key_F1); },
         [&](QtDialogWidget&) { EXPECT_EQ(counter.f1, 1); }});
    dialogs.UnhookWindowsHookEx(hook);
    EXPECT_EQ(counter.f1, 1);
}

TEST_F(QtDialogHostTest, DialogOpensCentredOnItsParentAndGoesAway) {
    RecordingDialog proc(dialogs);
    QPointer<QtDialogWidget> shown;
    run(Small(), proc, {[&](QtDialogWidget& w) {
            shown = &w;
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(w.windowTitle(), "Small");
            const QPoint parentCentre = presenter.widgetOf(main)->frameGeometry().center();
            EXPECT_LE((w.frameGeometry().center() - parentCentre).manhattanLength(), 40);
        }});
    EXPECT_EQ(host.widgetOf(dialogs.activeDialog()), nullptr);
    EXPECT_TRUE(shown.isNull() || !shown->isVisible());
}

// Every dialog of the program as each kind of system shows it, in the desktop's font and in
// smaller and larger ones: on a 1024x768 screen, no control cut off or overlapping another, every
// text within its control.
struct LayoutCase {
    const char* dialog;
    const char* family;  // empty: the desktop's font
    int pointSize;
    bool describedSystem;  // as Linux shows it, or as DOS and Windows do
};

void PrintTo(const LayoutCase& c, std::ostream* out) {
    *out << c.dialog << " in " << (*c.family ? c.family : "the desktop's font") << " "
         << c.pointSize << (c.describedSystem ? " on Linux" : " on DOS and Windows");
}

class TemplateLayoutTest : public QtDialogHostTest,
                           public ::testing::WithParamInterface<LayoutCase> {
  protected:
    void SetUp() override {
        saved_ = QApplication::font();
        if (*GetParam().family)
            QApplication::setFont(QFont(GetParam().family, GetParam().pointSize));
    }
    void TearDown() override { QApplication::setFont(saved_); }

  private:
    QFont saved_;
};

TEST_P(TemplateLayoutTest, FitsAndNothingIsCutOrOverlaps) {
    const DialogTemplate* found = FindDialogTemplate(GetParam().dialog);
    ASSERT_NE(found, nullptr);
    const DialogTemplate shown = TemplateForSystem(*found, GetParam().describedSystem);
    const DialogTemplate* t = &shown;
    RecordingDialog proc(dialogs);
    run(*t, proc, {[&](QtDialogWidget& w) {
        EXPECT_LE(w.frameGeometry().width(), 1024);
        EXPECT_LE(w.frameGeometry().height(), 768 - 40);
        const QRect inside(QPoint(0, 0), w.size());
        std::vector<std::pair<int, QRect>> placed;
        for (std::size_t i = 0; i < t->controls.size(); ++i) {
            const ControlTemplate& c = t->controls[i];
            QWidget* widget = w.widgetAt(i);
            const QRect r = widget->geometry();
            EXPECT_TRUE(inside.contains(r)) << c.text << " " << c.id;
            // Push buttons have a least width of their own; their text needs only room
            // for itself and the frame.
            auto* label = qobject_cast<QLabel*>(widget);
            int needed = 0;
            if (auto* push = qobject_cast<QPushButton*>(widget)) {
                needed =
                    push->fontMetrics().horizontalAdvance(push->text().remove(QLatin1Char('&'))) +
                    8;
            } else if (qobject_cast<QAbstractButton*>(widget) ||
                       (label && !label->wordWrap() && c.kind == ControlKind::Static &&
                        !(c.style & kPathEllipsis))) {
                needed = widget->sizeHint().width();
            }
            EXPECT_LE(needed, r.width() + 1) << "'" << c.text << "' is cut off";
            if (c.kind == ControlKind::Group) continue;
            for (const auto& [other, rect] : placed)
                EXPECT_FALSE(rect.intersects(r))
                    << "'" << c.text << "' overlaps '" << t->controls[other].text << "'";
            placed.emplace_back(static_cast<int>(i), r);
        }
    }});
}

std::vector<LayoutCase> LayoutCases() {
    std::vector<LayoutCase> cases;
    for (const char* dialog : {"SETUPABOUT", "GENERAL", "LAYOUTS", "LOGGINGS", "OPENFILE"})
        for (const auto& [family, size] :
             {std::pair<const char*, int>{"", 0}, {"Liberation Sans", 8}, {"DejaVu Sans", 11}})
            for (const bool describedSystem : {false, true})
                cases.push_back({dialog, family, size, describedSystem});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryDialog, TemplateLayoutTest, ::testing::ValuesIn(LayoutCases()),
                         [](const auto& info) {
                             std::string name =
                                 std::string(info.param.dialog) + "_" +
                                 (*info.param.family ? info.param.family : "DesktopFont") +
                                 std::to_string(info.param.pointSize) +
                                 (info.param.describedSystem ? "_Linux" : "_DosAndWindows");
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });

}  // namespace
}  // namespace lg
