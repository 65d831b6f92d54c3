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

std::vector<const DialogTemplate*> AllDialogTemplates() {
    std::vector<const DialogTemplate*> all;
    for (TemplateFunction get : kTemplates) all.push_back(&get());
    return all;
}

DialogTemplate TemplateForSystem(const DialogTemplate& dialog, bool describedSystem) {
    const std::uint32_t otherSystem = describedSystem ? kWindowsOnly : kDescribedSystemOnly;
    DialogTemplate shown = dialog;
    std::erase_if(shown.controls,
                  [otherSystem](const ControlTemplate& c) { return (c.style & otherSystem) != 0; });
    return shown;
}

}  // namespace lg
