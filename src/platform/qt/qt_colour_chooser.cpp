#include "platform/qt/qt_colour_chooser.h"

#include <QColorDialog>
#include <QWindow>
#include <optional>

#include "platform/core/window_system.h"
#include "platform/qt/qt_dialog_host.h"
#include "platform/qt/qt_dialog_widget.h"
#include "platform/qt/qt_image.h"
#include "platform/qt/qt_presenter.h"

namespace lg {

namespace {

COLORREF FromQColor(const QColor& colour) {
    return RGB(static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
               static_cast<std::uint8_t>(colour.blue()));
}

}  // namespace

bool QtColourChooser::choose(CHOOSECOLOR& record) {
    // Qt keeps one set of custom colours for all its colour dialogs: it gets the record's for
    // this choice and hands them back, so that the record decides what is remembered.
    std::array<QColor, 16> saved;
    for (int i = 0; i < QColorDialog::customCount() && i < 16; ++i)
        saved[static_cast<std::size_t>(i)] = QColorDialog::customColor(i);
    if (record.lpCustColors) {
        for (int i = 0; i < 16; ++i)
            QColorDialog::setCustomColor(
                i, ToQColor((*record.lpCustColors)[static_cast<std::size_t>(i)]));
    }
    QColorDialog dialog;
    dialog.setCurrentColor(ToQColor(record.rgbResult));
    QWidget* owner = dialogs_ ? dialogs_->widgetOf(record.hwndOwner) : nullptr;
    if (!owner && presenter_) owner = presenter_->widgetOf(record.hwndOwner);
    dialog.winId();
    if (owner && owner->window()->windowHandle()) {
        dialog.windowHandle()->setTransientParent(owner->window()->windowHandle());
        dialog.setWindowModality(Qt::WindowModal);
    } else {
        dialog.setWindowModality(Qt::ApplicationModal);
    }
    std::optional<bool> confirmed;
    QObject::connect(&dialog, &QDialog::finished,
                     [&](int result) { confirmed = result == QDialog::Accepted; });
    dialog.show();
    if (owner && owner->isVisible())
        dialog.move(owner->frameGeometry().center() - dialog.rect().center());
    windows_.runModalLoop([&] { return confirmed.has_value(); });
    dialog.hide();
    if (record.lpCustColors) {
        for (int i = 0; i < 16; ++i)
            (*record.lpCustColors)[static_cast<std::size_t>(i)] =
                FromQColor(QColorDialog::customColor(i));
    }
    for (int i = 0; i < 16; ++i)
        QColorDialog::setCustomColor(i, saved[static_cast<std::size_t>(i)]);
    if (!confirmed.value_or(false)) return false;
    record.rgbResult = FromQColor(dialog.selectedColor());
    return true;
}

}  // namespace lg
