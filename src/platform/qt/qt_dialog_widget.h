// One running dialog on screen: a QDialog with a widget per control of its template, placed in
// dialog units. It shows the dialog system's state of the controls and hands every user input
// to the host: clicks, edited text, spinner codes, list selections and double clicks, focus
// moved by mouse or Tab, Enter, Esc, the caption's close box, and F1.
#pragma once

#include <QDialog>
#include <functional>
#include <map>
#include <vector>

#include "platform/core/dialog_state.h"
#include "platform/qt/qt_dialog_host.h"

namespace lg {

// Dialog units of a font: a horizontal unit is a quarter of the average character width, a
// vertical unit an eighth of the character height.
struct DialogUnits {
    double baseX = 6;
    double baseY = 13;
    QRect toPixels(int x, int y, int cx, int cy) const;
    static DialogUnits Of(const QFont& font);
};

class QtDialogWidget final : public QDialog {
    Q_OBJECT

  public:
    QtDialogWidget(QtDialogHost& host, DialogSystem& dialogs, HWND handle,
                   const QtDialogHost::ImageSource& images);
    ~QtDialogWidget() override;

    HWND handle() const { return handle_; }
    // Shows what the dialog system holds for the control now.
    void syncControl(int id, std::uint32_t changes);
    void syncFocus(int id);
    // The widget of a control; null when the dialog has no such control.
    QWidget* controlWidget(int id) const;
    // The widget of the template's control number index (ids are not unique for labels).
    QWidget* widgetAt(std::size_t index) const {
        return index < controls_.size() ? controls_[index].widget : nullptr;
    }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Tab and Backtab: one stop per radio group (its checked button, else its first that can
    // take the focus), as the desktop's own dialogs have it.
    bool focusNextPrevChild(bool next) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Control {
        int id;
        ControlKind kind;
        QWidget* widget;
        int radioGroup = -1;  // the radio buttons from one group start to the next share one
    };

    void build(const DialogState& state, const QtDialogHost::ImageSource& images);
    QWidget* makeControl(const ControlState& control, const QtDialogHost::ImageSource& images);
    void linkLabels(const DialogState& state);
    void setTabOrder();
    void groupRadios(const DialogState& state);
    bool canFocus(const Control& control) const;
    // The control that stands for control's place in the Tab order.
    const Control* tabStopOf(const Control& control) const;
    // An arrow key on a radio button: the next (or previous) one of its group takes the focus
    // and is clicked, round the group.
    void arrowInRadioGroup(const Control& from, bool forward);
    const Control* find(int id) const;
    const Control* findWidget(const QObject* widget) const;
    void sync(const Control& control, const ControlState& state, std::uint32_t changes);
    // Hands an input to the dialog system through the host; it holds no pointer to this widget,
    // which may be gone by then.
    void input(std::function<void(DialogSystem&, HWND)> what);

    QtDialogHost& host_;
    DialogSystem& dialogs_;
    HWND handle_;
    DialogUnits units_;
    std::vector<Control> controls_;
    std::map<int, std::size_t> byId_;
    bool syncing_ = false;
};

}  // namespace lg
