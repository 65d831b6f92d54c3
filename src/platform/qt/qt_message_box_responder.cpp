#include "platform/qt/qt_message_box_responder.h"

#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <optional>

#include "platform/core/window_system.h"
#include "platform/messages.h"
#include "platform/qt/qt_presenter.h"

namespace lg {

namespace {

constexpr UINT kIconMask = 0x00F0;
constexpr UINT kButtonMask = 0x000F;

struct IconOfStyle {
    UINT style;
    QMessageBox::Icon icon;
};
constexpr IconOfStyle kIcons[] = {
    {MB_ICONHAND, QMessageBox::Critical},
    {MB_ICONQUESTION, QMessageBox::Question},
    {MB_ICONEXCLAMATION, QMessageBox::Warning},
    {MB_ICONASTERISK, QMessageBox::Information},
};

QString Latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

int QtMessageBoxResponder::answer(HWND owner, std::string_view text, std::string_view caption,
                                  UINT style) {
    const bool yesNo = (style & kButtonMask) == MB_YESNO;
    QMessageBox box;
    box.setWindowTitle(Latin1(caption));
    box.setText(Latin1(text));
    box.setIcon(QMessageBox::NoIcon);
    for (const IconOfStyle& entry : kIcons)
        if ((style & kIconMask) == entry.style) box.setIcon(entry.icon);
    if (yesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    // Not a child of the owner's widget, which the program may destroy while the box is open.
    box.setWindowModality(Qt::ApplicationModal);
    std::optional<int> result;
    QObject::connect(&box, &QMessageBox::finished, [&] {
        const QMessageBox::StandardButton button = box.standardButton(box.clickedButton());
        result = button == QMessageBox::Yes ? IDYES : button == QMessageBox::No ? IDNO : IDOK;
    });
    box.show();
    if (const QWidget* ownerWidget = presenter_ ? presenter_->widgetOf(owner) : nullptr) {
        if (ownerWidget->isVisible())
            box.move(ownerWidget->geometry().center() - box.rect().center());
    }
    windows_.runModalLoop([&] { return result.has_value(); });
    if (!result) {
        // The loop ended (the program is quitting) before anyone answered.
        box.hide();
        return yesNo ? IDNO : IDOK;
    }
    return *result;
}

}  // namespace lg
