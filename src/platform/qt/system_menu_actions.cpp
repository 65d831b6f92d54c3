#include "platform/qt/system_menu_actions.h"

#include <QAction>

namespace lg {

void FillSystemMenu(QMenu& menu, const WindowSystem& windows, HWND window) {
    menu.clear();
    for (const MenuItem& item : windows.systemMenuItems(window)) {
        if (item.separator) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(
            QString::fromLatin1(item.text.data(), static_cast<qsizetype>(item.text.size())));
        action->setData(static_cast<uint>(item.id));
        action->setCheckable(item.checked);
        action->setChecked(item.checked);
        action->setEnabled(windows.systemCommandAvailable(window, item.id));
    }
}

}  // namespace lg
