#include "platform/core/dialog_state.h"

#include "platform/messages.h"

namespace lg {

bool ControlState::takesFocus() const {
    switch (control.kind) {
        case ControlKind::Button:
        case ControlKind::Check:
        case ControlKind::Radio:
        case ControlKind::Edit:
        case ControlKind::List:
            return true;
        default:
            return false;
    }
}

ControlState* DialogState::control(int id) {
    if (id == kNoId) return nullptr;
    for (ControlState& c : controls)
        if (c.control.id == id) return &c;
    return nullptr;
}

const ControlState* DialogState::control(int id) const {
    return const_cast<DialogState*>(this)->control(id);
}

int DialogState::defaultId() const {
    for (const ControlState& c : controls)
        if (c.control.kind == ControlKind::Button && (c.control.style & kDefaultButton))
            return c.control.id;
    return IDOK;
}

}  // namespace lg
