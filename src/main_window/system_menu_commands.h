// The commands of the main window's system menu.
#pragma once

#include "platform/win_types.h"

namespace lg {

constexpr UINT kCmdSetupAbout = 301;
constexpr UINT kCmdUpdateNow = 300;
constexpr UINT kCmdFirstCom = 101;  // COM1; COM2 to COM4 follow
constexpr UINT kCmdFirstLpt = 201;  // LPT1; LPT2 and LPT3 follow
constexpr UINT kCmdDevice = 302;
constexpr UINT kCmdHistory = 303;
constexpr UINT kCmdRaiseDropDtr = 304;
constexpr UINT kCmdRaiseDropRts = 305;

}  // namespace lg
