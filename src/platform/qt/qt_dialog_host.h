// Shows the dialogs of the dialog system on screen with Qt: one QDialog per running dialog,
// built from its template with real widgets (dialog units from the font's average character
// width and height), modal over its parent and centred on it. The user's input goes back to
// the dialog system's input entry points, queued so that it reaches the program from a clean
// stack; nothing is decided here.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/dialog_presenter.h"
#include "platform/core/dialog_system.h"
#include "platform/image.h"

class QWidget;

namespace lg {

class QtDialogWidget;
class QtPresenter;

class QtDialogHost final : public QObject, public DialogPresenter {
    Q_OBJECT

  public:
    // Where icon controls get their images: by resource name.
    using ImageSource = std::function<std::optional<Image>(std::string_view name)>;

    // Attaches itself to the dialog system; detaches when destroyed. With a presenter the
    // first dialogs are placed over the program's main window.
    QtDialogHost(DialogSystem& dialogs, const QtPresenter* presenter = nullptr);
    ~QtDialogHost() override;

    void setImageSource(ImageSource source) { images_ = std::move(source); }

    void dialogShown(HWND dialog) override;
    void dialogEnded(HWND dialog) override;
    void controlChanged(HWND dialog, int id, std::uint32_t changes) override;
    void focusChanged(HWND dialog, int id) override;
    void beep() override;

    // The widget of a running dialog; null when it has none.
    QtDialogWidget* widgetOf(HWND dialog) const;
    // Hands the user's input to the dialog system once the current Qt event is done.
    void deliver(std::function<void()> input);

  private:
    QWidget* parentWidgetOf(HWND dialog) const;

    DialogSystem& dialogs_;
    const QtPresenter* presenter_;
    ImageSource images_;
    std::map<HWND, std::unique_ptr<QtDialogWidget>> widgets_;
    std::vector<std::unique_ptr<QtDialogWidget>> ended_;  // deleted once no input is on the stack
    int inputDepth_ = 0;
};

}  // namespace lg
