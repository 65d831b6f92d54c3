// Qt's own command-line options (-platform, -display, -style ...), recognised before the GUI
// starts: QApplication takes them out of argv, and Lineglow's options are read from what is
// left. Qt takes each with one dash or two, and a value after "=" or as the next argument.
#pragma once

#include <string>
#include <vector>

namespace lg {

struct QtArguments {
    std::vector<std::string> rest;  // the arguments that are not Qt's, in order
    bool platformGiven = false;     // -platform chose the Qt platform plugin
};

QtArguments SplitQtArguments(const std::vector<std::string>& args);

}  // namespace lg
