#include "dialogs/editor_failure.h"

namespace lg {

std::string EditorFailureText(const ExecFailure& failure, std::string_view tried,
                              std::string_view missing) {
    std::string why;
    switch (failure.reason) {
        case ExecFailure::Reason::Unexplained:
            return std::string();
        case ExecFailure::Reason::MissingFile:
            why = missing;
            break;
        case ExecFailure::Reason::Explained:
            why = failure.text;
            break;
    }
    return "Could not " + std::string(tried) + ":\n" + why + ".";
}

}  // namespace lg
