// A spied program trusts only what its own user set up: no runtime folder that others may
// write or that belongs to someone else, no listener of another user. It then runs unspied,
// says so once, and its data are untouched.
#include <sys/socket.h>
#include <sys/sysmacros.h>
#include <sys/un.h>

#include <gtest/gtest.h>

#include "platform/host/spy_replay/spy_ring_memory.h"
#include "platform/host/spy_replay/spy_ring_socket.h"
#include "spy_rig.h"
#include "spyshim/spy_handshake.h"
#include "support/pty_pair.h"

namespace lg {
namespace {

int countOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// A listener at the device's socket path that offers a sound ring to whoever connects,
// as a Lineglow would, but made by hand where Lineglow would refuse to; it may run as another
// user. Counts the connections it had.
class HandMadeListener {
  public:
    HandMadeListener(const std::string& folder, const std::string& port, uid_t as) {
        struct stat st;
        stat(port.c_str(), &st);
        std::string error;
        memory_ = host::SpyRingMemory::Create(st.st_rdev, error);
        char path[108];
        spyring::SocketPathFor(folder.c_str(), major(st.st_rdev), minor(st.st_rdev), path,
                               sizeof path);
        int answered[2];
        if (pipe(answered) != 0) return;
        child_ = fork();
        if (child_ == 0) {
            close(answered[0]);
            int fd = socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address;
            spyring::AddressOf(path, address);
            if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) _exit(1);
            chmod(path, 0666);
            if (as != geteuid() && setresuid(as, as, as) != 0) _exit(1);
            listen(fd, 8);
            (void)!write(answered[1], "r", 1);
            for (;;) {
                int connection = accept(fd, nullptr, nullptr);
                if (connection < 0) continue;
                host::OfferRing(connection, memory_->fd(), st.st_rdev);
                close(connection);
                (void)!write(answered[1], "c", 1);
            }
        }
        close(answered[1]);
        answered_ = answered[0];
        char ready = 0;
        (void)!read(answered_, &ready, 1);
        fcntl(answered_, F_SETFL, O_NONBLOCK);
    }
    ~HandMadeListener() {
        if (child_ > 0) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
        if (answered_ >= 0) close(answered_);
    }
    int connections() {
        char seen[64];
        ssize_t n;
        while ((n = read(answered_, seen, sizeof seen)) > 0) connections_ += static_cast<int>(n);
        return connections_;
    }
    // How many records the ring holds: none, when nobody trusted it.
    std::uint64_t recorded() { return memory_->header().head.load(); }

  private:
    std::unique_ptr<host::SpyRingMemory> memory_;
    pid_t child_ = -1;
    int answered_ = -1;
    int connections_ = 0;
};

struct TrustCase {
    const char* name;
    mode_t folderMode;
    bool folderOfAnother;
    bool listenerOfAnother;
    int connections;   // that the library makes
    const char* said;  // in the one line on standard error
};

class OtherUsersTest : public ::testing::TestWithParam<TrustCase> {};

TEST_P(OtherUsersTest, TheProgramRunsUnspiedAndSaysSoOnce) {
    const TrustCase& c = GetParam();
    if ((c.folderOfAnother || c.listenerOfAnother) && geteuid() != 0) {
        GTEST_SKIP() << "only root can act as another user";
    }
    test::PtyPair pty;
    ASSERT_TRUE(pty.ok());
    test::TempDir dir;
    const std::string folder = test::PrivateFolder(dir);
    chmod(folder.c_str(), c.folderMode);
    HandMadeListener listener(folder, pty.slaveName(), c.listenerOfAnother ? 65534 : geteuid());
    if (c.folderOfAnother) {
        ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
    }
    test::FarEnd far(pty.master(), false);
    test::Finished run = test::RunThroughSpy(
        folder, {DESCRIPTOR_PROGRAM, "dup3", pty.slaveName(), dir.file("file")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(test::WaitFor([&] { return far.sent() == "ok"; })) << far.sent();
    EXPECT_EQ(listener.connections(), c.connections);
    EXPECT_EQ(listener.recorded(), 0u);
    // One line, PORT being the program's port.
    std::string said = c.said;
    if (auto at = said.find("PORT"); at != std::string::npos) said.replace(at, 4, pty.slaveName());
    EXPECT_EQ(run.err.rfind("lineglow-spy: ", 0), 0u) << run.err;
    EXPECT_EQ(countOf(run.err, "\n"), 1) << run.err;
    EXPECT_EQ(countOf(run.err, said), 1) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Setups, OtherUsersTest,
    ::testing::Values(
        TrustCase{"FolderWritableByAll", 01777, false, false, 0, "which is not yours alone"},
        TrustCase{"FolderOfAnotherUser", 0700, true, false, 0, "(owner uid 65534, mode 0700;"},
        TrustCase{"ListenerOfAnotherUser", 0700, false, true, 1,
                  ") runs unspied on PORT: the program that listens there runs as "
                  "another user (uid 65534)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lg
