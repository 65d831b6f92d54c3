#include "launch/qt_arguments.h"

#include <string_view>

namespace lg {

namespace {

// The generic options of QGuiApplication and QApplication.
constexpr std::string_view kWithValue[] = {
    "platform",    "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "display", "geometry",
    "style",       "stylesheet",         "qmljsdebugger", "dialogs", "fontengine",
};
constexpr std::string_view kWithoutValue[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

bool Listed(std::string_view name, const auto& table) {
    for (std::string_view known : table) {
        if (known == name) return true;
    }
    return false;
}

}  // namespace

QtArguments SplitQtArguments(const std::vector<std::string>& args) {
    QtArguments split;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::string_view name = arg;
        if (name.starts_with("--")) {
            name.remove_prefix(2);
        } else if (name.starts_with("-")) {
            name.remove_prefix(1);
        } else {
            split.rest.push_back(args[i]);
            continue;
        }
        const std::size_t equals = name.find('=');
        const bool inlineValue = equals != std::string_view::npos;
        name = name.substr(0, equals);
        if (Listed(name, kWithValue)) {
            if (name == "platform") split.platformGiven = true;
            if (!inlineValue) ++i;  // the value is the next argument
        } else if (!Listed(name, kWithoutValue) || inlineValue) {
            split.rest.push_back(args[i]);
        }
    }
    return split;
}

}  // namespace lg
