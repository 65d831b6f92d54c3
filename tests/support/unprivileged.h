// Runs part of a test as a user whom file permissions stop, so that a test of a refused write
// runs as root too (CI runs the tests as root): in a child process that is the test's own user,
// or, when that is root, `nobody`, dropped to with setgroups, setgid and setuid. The part runs
// in the child's copy of the test's memory; what it returns comes back as text.
#pragma once

#include <functional>
#include <string>

namespace lg::test {

struct UnprivilegedRun {
    bool ran = false;    // the part ran to its end as a user permissions stop
    std::string error;   // why it did not
    std::string output;  // what it returned
};

UnprivilegedRun RunUnprivileged(const std::function<std::string()>& part);

}  // namespace lg::test
