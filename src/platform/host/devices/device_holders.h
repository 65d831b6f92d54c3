// The programs that hold a device open, as far as /proc lets this user see: the processes with
// a descriptor on it. Nothing is opened; only /proc is read.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace lg::host {

struct DeviceHolder {
    pid_t pid = 0;
    std::string command;  // the program's name as /proc gives it
};

// Every process but this one with a descriptor on devicePath (compared by the device's real
// path), in process order. procRoot is "/proc" but for tests.
std::vector<DeviceHolder> ProgramsHolding(const std::string& devicePath,
                                          const std::string& procRoot = "/proc");

// "picocom (process 4242)": the program of a process by /proc; "process 4242" when its name
// cannot be read.
std::string DescribeProcess(pid_t pid, const std::string& procRoot = "/proc");

// "picocom (process 4242)", "picocom (process 4242) and minicom (process 4300)"; "another
// program" when none could be seen.
std::string DescribeHolders(const std::vector<DeviceHolder>& holders);

}  // namespace lg::host
