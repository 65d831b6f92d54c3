// The listings of the file dialogs: a folder's files, subfolders and drives in a list box, the
// folder in a label, and the entry a user chose.
#include "platform/core/dialog_system.h"

namespace lg {

bool DialogSystem::DlgDirList(HWND dialog, std::string& path, int listId, int staticId,
                              UINT attributes) {
    const bool exclusive = (attributes & DDL_EXCLUSIVE) != 0;
    const bool directories = (attributes & DDL_DIRECTORY) != 0;
    const bool drives = (attributes & DDL_DRIVES) != 0;
    const bool files = !exclusive || (!directories && !drives);
    const std::optional<DirectoryListing> listing =
        directories_.list(path, files, directories, drives);
    if (!listing) return false;
    if (ControlState* list = controlOf(dialog, listId)) {
        list->entries.clear();
        list->selections.clear();
        list->directoryEntries.clear();
        for (const DirectoryEntry& entry : listing->entries) {
            list->entries.push_back(entry.shown);
            list->selections.push_back(entry.selected);
            list->directoryEntries.push_back(entry.directory);
        }
        list->selection = LB_ERR;
        changed(dialog, listId, kDialogEntries | kDialogSelection);
    }
    if (ControlState* label = controlOf(dialog, staticId)) {
        label->text = listing->directory;
        changed(dialog, staticId, kDialogText);
    }
    directories_.setCurrent(listing->directory);
    path = listing->mask;
    return true;
}

bool DialogSystem::DlgDirSelect(HWND dialog, std::string& selection, int listId) {
    const ControlState* list = controlOf(dialog, listId);
    selection.clear();
    if (!list || list->selection < 0 || list->selection >= static_cast<int>(list->entries.size()))
        return false;
    const auto index = static_cast<std::size_t>(list->selection);
    selection = list->selections[index].empty() ? list->entries[index] : list->selections[index];
    return list->directoryEntries[index];
}

std::string DialogSystem::FullPath(std::string_view name) {
    return directories_.fullPath(name);
}

}  // namespace lg
