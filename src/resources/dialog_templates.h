// The program's dialog templates, found by resource name without regard to case ("SetupAbout"
// finds SETUPABOUT). Each template lives in a file of its own in resources/dialogs.
#pragma once

#include <string_view>
#include <vector>

#include "platform/dialog_template.h"
#include "platform/messages.h"

namespace lg {

// nullptr when the program has no dialog of that name.
const DialogTemplate* FindDialogTemplate(std::string_view name);

// Every template of the program.
std::vector<const DialogTemplate*> AllDialogTemplates();

// The template as a system shows it: without the controls meant for the other kind of system
// (kWindowsOnly, kDescribedSystemOnly).
DialogTemplate TemplateForSystem(const DialogTemplate& dialog, bool describedSystem);

// The templates, one function each.
const DialogTemplate& SetupAboutTemplate();
const DialogTemplate& GeneralOptionsTemplate();
const DialogTemplate& LayoutsTemplate();
const DialogTemplate& LoggingsTemplate();
const DialogTemplate& OpenFileTemplate();
const DialogTemplate& StatusTemplate();
const DialogTemplate& DeviceTemplate();

}  // namespace lg
