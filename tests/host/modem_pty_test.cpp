// The emulated modem on a pty for real programs: it answers AT commands on the pty's slave,
// dials and connects, its lines (and byte counts) are what the host machine reads for that
// port, a program hangs it up by setting the speed to 0, and it rings when told through its
// FIFO.
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/scheduler.h"
#include "platform/modem_pty/modem_control.h"
#include "platform/modem_pty/modem_line_io.h"
#include "platform/modem_pty/modem_pty.h"
#include "support/child_process.h"
#include "support/pty_pair.h"
#include "support/temp_dir.h"
#include "support/test_loop.h"

namespace lg {
namespace {

using host::kLineCts;
using host::kLineDcd;
using host::kLineDsr;
using host::kLineDtr;
using host::kLineRi;
using host::kLineRts;

class ModemPtyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        modem = ModemPty::Open(scheduler, error);
        ASSERT_TRUE(modem) << error;
        io = std::make_unique<ModemLineIo>(host::RealTtyIo::instance(), *modem);
        port = io->open(modem->portPath(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(port, 0);
    }
    void TearDown() override {
        if (port >= 0) io->close(port);
    }
    // Time passes with the modem polled as the platform's loop polls it.
    void pass(std::uint64_t ms) {
        for (std::uint64_t t = 0; t <= ms; t += 5) {
            modem->poll();
            scheduler.advanceTo(scheduler.now() + 5);
            scheduler.runDue();
        }
        modem->poll();
    }
    void type(const std::string& text) {
        ASSERT_EQ(io->write(port, text.data(), text.size()), static_cast<long>(text.size()));
    }
    std::string received() {
        std::string text;
        char buffer[256];
        long n;
        while ((n = io->read(port, buffer, sizeof buffer)) > 0) text.append(buffer, n);
        return text;
    }
    int lines() {
        int bits = -1;
        EXPECT_EQ(io->tiocmget(port, bits), 0);
        return bits;
    }
    void setSpeed(speed_t speed) {
        termios t{};
        ASSERT_EQ(tcgetattr(port, &t), 0);
        cfsetospeed(&t, speed);
        cfsetispeed(&t, speed);
        ASSERT_EQ(tcsetattr(port, TCSANOW, &t), 0);
    }

    VirtualScheduler scheduler;
    std::unique_ptr<ModemPty> modem;
    std::unique_ptr<ModemLineIo> io;
    int port = -1;
};

TEST_F(ModemPtyTest, AnswersDialsAndConnectsOnThePty) {
    EXPECT_EQ(modem->portPath().rfind("/dev/pts/", 0), 0u);
    EXPECT_EQ(lines(), kLineCts | kLineDsr | kLineDtr | kLineRts);
    type("AT\r");
    pass(20);
    EXPECT_EQ(received(), "AT\r\r\nOK\r\n");

    type("ATDT5551234\r");
    pass(2600);
    EXPECT_EQ(received(), "ATDT5551234\r\r\nCONNECT 14400/ARQ\r\n");
    EXPECT_EQ(lines() & kLineDcd, kLineDcd);
    modem->modem().receiveFromRemote("hello");
    pass(20);
    EXPECT_EQ(received(), "hello");

    // The bytes moved, as a UART's driver counts them.
    host::TrafficCount count;
    ASSERT_EQ(io->tiocgicount(port, count), 0);
    EXPECT_EQ(count.tx, 15u);
    EXPECT_EQ(count.rx, 9u + 12u + 21u + 5u);  // the echoes, the replies, the text
}

TEST_F(ModemPtyTest, SpeedZeroDropsDtrAndTheCall) {
    type("ATD1\r");
    pass(2600);
    received();
    ASSERT_TRUE(modem->modem().carrier());
    setSpeed(B0);
    pass(20);
    EXPECT_FALSE(modem->modem().carrier());
    EXPECT_EQ(received(), "\r\nNO CARRIER\r\n");
    EXPECT_EQ(lines(), kLineCts | kLineDsr);
    setSpeed(B19200);
    pass(20);
    EXPECT_EQ(lines() & kLineDtr, kLineDtr);
}

TEST_F(ModemPtyTest, RingsAndOtherDevicesKeepTheKernelsAnswers) {
    modem->modem().ring(1);
    pass(20);
    EXPECT_EQ(lines() & kLineRi, kLineRi);
    EXPECT_EQ(received(), "\r\nRING\r\n");
    pass(2100);
    EXPECT_EQ(lines() & kLineRi, 0);

    test::PtyPair plain;  // a pty without the modem: the kernel says it has no lines
    int other = io->open(plain.slaveName(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(other, 0);
    int bits = 0;
    EXPECT_LT(io->tiocmget(other, bits), 0);
    host::TrafficCount count;
    EXPECT_LT(io->tiocgicount(other, count), 0);
    io->close(other);
}

// In the program's loop the modem wakes only for its pty: typed bytes are answered, a reply
// larger than the pty takes follows as the program reads, DTR is what the speed says whenever
// the lines are read, and an idle modem leaves the loop asleep.
TEST(ModemPtyInALoop, WakesOnlyWhenThePtyIsReady) {
    test::TestLoop loop;
    std::string error;
    std::unique_ptr<ModemPty> modem = ModemPty::Open(loop.scheduler(), error);
    ASSERT_TRUE(modem) << error;
    ModemLineIo io(host::RealTtyIo::instance(), *modem);
    const int port = io.open(modem->portPath(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(port, 0);
    modem->waitOn(&loop);
    std::string got;
    auto take = [&] {
        char buffer[4096];
        long n;
        while ((n = io.read(port, buffer, sizeof buffer)) > 0) got.append(buffer, n);
    };

    loop.runFor(200);
    EXPECT_EQ(loop.wakes(), 0u) << "an idle modem woke the loop";
    const auto due = loop.scheduler().nextDue();
    EXPECT_TRUE(!due || *due >= loop.now() + 500) << "an idle modem keeps a timer going";

    ASSERT_EQ(io.write(port, "AT\r", 3), 3);
    EXPECT_TRUE(loop.runUntil([&] {
        take();
        return got == "AT\r\r\nOK\r\n";
    })) << got;

    got.clear();
    const std::string reply(20000, 'x');
    modem->sendToDte(reply);
    EXPECT_TRUE(loop.runUntil([&] {
        take();
        return got.size() == reply.size();
    })) << got.size()
        << " of " << reply.size() << " bytes";
    const std::size_t wakes = loop.wakes();
    loop.runFor(100);
    EXPECT_EQ(loop.wakes(), wakes) << "the modem still waits for room it does not need";

    termios t{};
    ASSERT_EQ(tcgetattr(port, &t), 0);
    cfsetospeed(&t, B0);
    ASSERT_EQ(tcsetattr(port, TCSANOW, &t), 0);
    int bits = 0;
    ASSERT_EQ(io.tiocmget(port, bits), 0);
    EXPECT_EQ(bits & kLineDtr, 0) << "DTR followed the speed only later";

    io.close(port);
    modem->waitOn(nullptr);
    EXPECT_EQ(loop.watched(), 0u);
}

TEST(ModemFifo, InALoopCommandsAreCarriedOutAsTheyAreWritten) {
    test::TempDir dir;
    test::TestLoop loop;
    SimModem modem(loop.scheduler());
    std::string error;
    auto control = ModemControl::Create(
        dir.path(), "lineglow-modem-test", modem, [](const std::string&) {}, error);
    ASSERT_TRUE(control) << error;
    control->waitOn(&loop);
    loop.runFor(100);
    EXPECT_EQ(loop.wakes(), 0u);
    int writer = open(control->path().c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(write(writer, "ring\n", 5), 5);
    close(writer);
    EXPECT_TRUE(loop.runUntil([&] { return modem.ringing(); }));
    control.reset();
    EXPECT_EQ(loop.watched(), 0u) << "the FIFO went without ending its watch";
}

struct CommandCase {
    const char* line;
    const char* problem;  // empty: carried out
};

TEST(ModemCommands, CarriesOutGoodLinesAndNamesWhatIsWrongWithBadOnes) {
    const CommandCase cases[] = {
        {"ring", ""},
        {"  ring 3  ", ""},
        {"hangup", ""},
        {"send Hi\\r\\n", ""},
        {"connect CONNECT 9600", ""},
        {"ring 0", "ring takes a count from 1 to 1000, not \"0\""},
        {"ring many", "ring takes a count from 1 to 1000, not \"many\""},
        {"ring 1001", "ring takes a count from 1 to 1000, not \"1001\""},
        {"send \\q", "bad escape in \"\\q\" (\\r \\n \\t \\\\ \\xNN)"},
        {"connect", "connect needs the message, for example CONNECT 9600"},
        {"hangup now",
         "the modem knows no command \"hangup now\" (ring [COUNT], hangup, "
         "send TEXT, connect MESSAGE)"},
        {"dial\x1b[2J",
         "the modem knows no command \"dial\\x1B[2J\" (ring [COUNT], hangup, "
         "send TEXT, connect MESSAGE)"},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.line);
        VirtualScheduler scheduler;
        SimModem modem(scheduler);
        EXPECT_EQ(ModemControl::Execute(modem, c.line), c.problem);
    }
}

TEST(ModemCommands, ConnectAndRingChangeTheModem) {
    VirtualScheduler scheduler;
    SimModem modem(scheduler);
    EXPECT_EQ(ModemControl::Execute(modem, "connect CONNECT 2400\\x21"), "");
    EXPECT_EQ(modem.connectMessage(), "CONNECT 2400!");
    EXPECT_EQ(ModemControl::Execute(modem, "ring 2"), "");
    EXPECT_TRUE(modem.ringing());
}

TEST(ModemFifo, TakesWholeLinesAndGoesWithTheModem) {
    test::TempDir dir;
    VirtualScheduler scheduler;
    SimModem modem(scheduler);
    std::vector<std::string> said;
    std::string error;
    auto control = ModemControl::Create(
        dir.path(), "lineglow-modem-test", modem,
        [&](const std::string& text) { said.push_back(text); }, error);
    ASSERT_TRUE(control) << error;
    struct stat st;
    ASSERT_EQ(stat(control->path().c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    int writer = open(control->path().c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(write(writer, "connect CONNECT 96", 18), 18);
    control->poll();
    EXPECT_EQ(modem.connectMessage(), "CONNECT 14400/ARQ");  // half a line waits
    ASSERT_EQ(write(writer, "00\nbogus\nring\n", 15), 15);
    close(writer);
    control->poll();
    control->poll();  // a writer that closed is no end of the FIFO
    EXPECT_EQ(modem.connectMessage(), "CONNECT 9600");
    EXPECT_TRUE(modem.ringing());
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("\"bogus\""), std::string::npos);

    std::string path = control->path();
    control.reset();
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(ModemFifo, FifosOfLineglowsThatWereKilledAreRemoved) {
    test::TempDir dir;
    test::ChildProcess living = test::ChildProcess::living();
    const std::string dead =
        dir.file("lineglow-modem-" + std::to_string(test::ChildProcess::ended()));
    const std::string alive = dir.file("lineglow-modem-" + std::to_string(living.pid()));
    ASSERT_EQ(mkfifo(dead.c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(alive.c_str(), 0600), 0);
    dir.write("lineglow-modem-notes", "");
    ModemControl::RemoveLeftFifos(dir.path(), "lineglow-modem-");
    EXPECT_FALSE(std::filesystem::exists(dead));
    EXPECT_TRUE(std::filesystem::exists(alive));
    EXPECT_TRUE(dir.exists("lineglow-modem-notes"));
}

}  // namespace
}  // namespace lg
