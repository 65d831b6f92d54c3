#include "platform/core/system_menu.h"

#include <algorithm>

#include "platform/messages.h"

namespace lg {

namespace {
const MenuItem kDefaultItems[] = {
    {SC_RESTORE, "&Restore"}, {SC_MOVE, "&Move"}, {SC_MINIMIZE, "Minimi&ze"}, {0, "", true},
    {SC_CLOSE, "&Close"},
};
constexpr UINT kNoSuchItem = 0xFFFF;
}  // namespace

SystemMenu::SystemMenu() {
    reset();
}

void SystemMenu::reset() {
    items_.assign(std::begin(kDefaultItems), std::end(kDefaultItems));
}

void SystemMenu::append(UINT flags, UINT id, std::string_view text) {
    MenuItem item;
    item.id = id;
    item.separator = (flags & MF_SEPARATOR) != 0;
    if (!item.separator) item.text = std::string(text);
    item.checked = (flags & MF_CHECKED) != 0;
    item.grayed = (flags & MF_GRAYED) != 0;
    items_.push_back(std::move(item));
}

bool SystemMenu::remove(UINT id) {
    auto found = std::find_if(items_.begin(), items_.end(),
                              [id](const MenuItem& item) { return item.id == id; });
    if (found == items_.end()) return false;
    items_.erase(found);
    return true;
}

UINT SystemMenu::check(UINT id, UINT flags) {
    for (MenuItem& item : items_) {
        if (item.id != id) continue;
        UINT previous = item.checked ? MF_CHECKED : MF_UNCHECKED;
        item.checked = (flags & MF_CHECKED) != 0;
        return previous;
    }
    return kNoSuchItem;
}

UINT SystemMenu::enable(UINT id, UINT flags) {
    for (MenuItem& item : items_) {
        if (item.id != id) continue;
        UINT previous = item.grayed ? MF_GRAYED : MF_ENABLED;
        item.grayed = (flags & MF_GRAYED) != 0;
        return previous;
    }
    return kNoSuchItem;
}

}  // namespace lg
