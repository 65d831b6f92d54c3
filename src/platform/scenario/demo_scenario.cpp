#include "platform/scenario/demo_scenario.h"

namespace lg {

std::string DemoScenarioText() {
    return R"(# The Lineglow demo. A terminal program on COM1 takes an incoming call, then dials out.
# The runner repeats it: the round lasts until the last action, 60 seconds.
modem COM1

at 1000 program open COM1
at 1500 program write "ATZ\r"
at 3000 program write "AT&F&C1&D2\r"

# An incoming call: rings at 5 s, 11 s and 17 s; the terminal answers during the third.
at 5000 ring COM1 3
at 18000 program write "ATA\r"
# Carrier and "CONNECT 14400/ARQ" follow 2.5 s later.
at 22000 receive COM1 "\r\nWelcome to the Lineglow demo board.\r\nThe lamps on this panel follow the lines of COM1.\r\n\r\nName: "
at 23500 program write "guest\r"
at 24500 receive COM1 "\r\nHello, guest. There are 3 new messages.\r\n 1  Line noise on the east exchange\r\n 2  New files in the upload area\r\n 3  Board closed on Sunday for maintenance\r\n\r\nRead which message? "
at 27000 program write "2\r"
at 27500 receive COM1 "\r\nNew files: LGLOW10.ZIP (panel of lamps for your modem), TERM42.ZIP, XFER.ZIP\r\nDownload speeds up to 1600 characters a second at 14400 bps.\r\n\r\nCommand? "
at 29500 program write "G\r"
at 30000 receive COM1 "\r\nThanks for calling. Goodbye!\r\n"
at 31000 hangup COM1

# An outgoing call: the terminal dials; carrier comes 2.5 s later.
at 35000 program write "ATDT5551234\r"
at 39000 receive COM1 "\r\nDemo host ready.\r\nlogin: "
at 40500 program write "demo\r"
at 41500 receive COM1 "\r\nLast login: yesterday from the demo line.\r\n$ "
at 43000 program write "ls\r"
at 43500 receive COM1 "ls\r\nREADME   lamps.txt   logs   sounds\r\n$ "
at 45000 program write "cat lamps.txt\r"
at 45500 receive COM1 "cat lamps.txt\r\nCTS  clear to send      DSR  data set ready\r\nDCD  carrier detect     RI   ring indicator\r\nTD   transmit data      RD   receive data\r\n$ "
at 47000 program write "exit\r"
at 47500 receive COM1 "exit\r\nlogout\r\n"
# The terminal hangs up itself: guard time, "+++", guard time, ATH.
at 49000 program write "+++"
at 51000 program write "ATH\r"

at 60000 program close
)";
}

std::string DemoIniText() {
    return R"([LineglowMonitor: Main]
Default Port=1

[LineglowMonitor on COM1]
NewOrientation=5
Log RI=1
Log DCD=1
Dial number=1
Log total bytes=1
SPY Connect in Display=1
SPY Connect in Title=1
SPY Speed in Display=1
SPY Speed in Title=1
Status in Title=1
DCD Interval=5
)";
}

}  // namespace lg
