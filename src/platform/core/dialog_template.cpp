#include "platform/dialog_template.h"

namespace lg {

std::string_view ControlKindName(ControlKind kind) {
    switch (kind) {
        case ControlKind::Button:
            return "button";
        case ControlKind::Check:
            return "check";
        case ControlKind::Radio:
            return "radio";
        case ControlKind::Edit:
            return "edit";
        case ControlKind::Static:
            return "static";
        case ControlKind::List:
            return "list";
        case ControlKind::Spinner:
            return "spinner";
        case ControlKind::Group:
            return "group";
        case ControlKind::Icon:
            return "icon";
    }
    return "static";
}

const ControlTemplate* DialogTemplate::control(int id) const {
    if (id == kNoId) return nullptr;
    for (const ControlTemplate& c : controls)
        if (c.id == id) return &c;
    return nullptr;
}

}  // namespace lg
