#include "platform/comm.h"

namespace lg {

const char* PortConditionText(PortCondition condition) {
    switch (condition) {
        case PortCondition::Ok:
            return "";
        case PortCondition::NoDevice:
            return "no device";
        case PortCondition::NotATty:
            return "not a port";
        case PortCondition::NoPermission:
            return "no permission";
        case PortCondition::Gone:
            return "device gone";
        case PortCondition::LinesUnknown:
            return "lines unknown";
        case PortCondition::Connecting:
            return "connecting";
        case PortCondition::ServerDown:
            return "server down";
        case PortCondition::SystemConsole:
            return "system console";
    }
    return "";
}

}  // namespace lg
