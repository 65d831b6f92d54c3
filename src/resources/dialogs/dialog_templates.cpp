#include "resources/dialog_templates.h"

namespace lg {

namespace {
using TemplateFunction = const DialogTemplate& (*)();
constexpr TemplateFunction kTemplates[] = {
    SetupAboutTemplate, GeneralOptionsTemplate, LayoutsTemplate, LoggingsTemplate,
    OpenFileTemplate,   StatusTemplate,         DeviceTemplate,
};
}  // namespace

const DialogTemplate* FindDialogTemplate(std::string_view name) {
    for (TemplateFunction get : kTemplates) {
        const DialogTemplate& dialog = get();
        if (dialog.named(name)) return &dialog;
    }
    return nullptr;
}

}  // namespace lg
