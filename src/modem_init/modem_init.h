// Sends the modem init string to the modem on the watched serial port and waits briefly for its
// first answer.
#pragma once

#include "monitor/shared_record.h"
#include "platform/comm_api.h"
#include "platform/system.h"
#include "platform/win_types.h"
#include "platform/windowing.h"

namespace lg {

enum class InitVariant { Startup, OnDemand };

// Does nothing unless a serial port is watched. When the port cannot be opened the variant's
// message is shown on `owner`; the caller goes on in every case.
void SendInitString(CommApi& comm, Windowing& windowing, Clock& clock, const SharedRecord& shared,
                    InitVariant variant, HWND owner);

}  // namespace lg
