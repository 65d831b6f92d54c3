#include "platform/sim/modem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/code_space.h"
#include "platform/comm_api.h"
#include "platform/core/system_code_space.h"
#include "platform/core/transcript.h"
#include "platform/sim/sim_machine.h"
#include "platform/uart_registers.h"
#include "sim_test_support.h"

namespace lg {
namespace {

using namespace uart;

// The default machine with the modem on COM1 and a terminal program driving it through the
// comm API.
class ModemTest : public ::testing::Test {
  protected:
    ModemTest()
        : machine_(MachineConfig{}, scheduler_, profile_, transcript_, "/win", "/prog"),
          api_(machine_.comm(), code_) {
        machine_.attachCommApi(api_);
    }

    SecondProgram& terminal() { return machine_.secondProgram(); }
    std::uint8_t msr() { return machine_.hardware().inp(0x3F8 + kMsr); }
    bool dcd() { return msr() & kMsrDcd; }
    bool ri() { return msr() & kMsrRi; }
    void runTo(std::uint64_t time) { test::RunUntil(scheduler_, time); }
    // What the terminal read after offset.
    std::string readSince(std::size_t offset) { return terminal().received().substr(offset); }

    // Every block ReadComm handed to the terminal, seen through an interception of the entry.
    void interceptReads() {
        const FarPtr entry = api_.readCommEntry();
        const FarPtr hook = code_.MakeProcInstance(
            [this](std::int16_t id, std::uint8_t* buffer, std::int16_t size) {
                const std::int16_t n = machine_.comm().ReadComm(id, buffer, size);
                if (n > 0) blocks_.emplace_back(reinterpret_cast<char*>(buffer), n);
                return n;
            });
        const std::uint16_t alias = code_.AllocCStoDSAlias(entry.selector);
        const std::uint8_t jump[] = {kFarJumpOpcode, static_cast<std::uint8_t>(hook.offset & 0xFF),
                                     static_cast<std::uint8_t>(hook.offset >> 8),
                                     static_cast<std::uint8_t>(hook.selector & 0xFF),
                                     static_cast<std::uint8_t>(hook.selector >> 8)};
        for (int i = 0; i < 5; ++i) {
            code_.WriteByte(alias, static_cast<std::uint16_t>(entry.offset + i), jump[i]);
        }
        code_.FreeSelector(alias);
    }

    void connectByDialling() {
        terminal().open(1);
        terminal().write("ATDT5551234\r");
        runTo(scheduler_.now() + 3000);
        ASSERT_TRUE(dcd());
    }

    VirtualScheduler scheduler_;
    test::MemoryProfile profile_;
    Transcript transcript_;
    SimMachine machine_;
    SystemCodeSpace code_;
    CommApi api_;
    std::vector<std::string> blocks_;
};

TEST_F(ModemTest, DialConnectAndRemoteHangup) {
    interceptReads();
    terminal().open(1);
    ASSERT_TRUE(terminal().isOpen());
    terminal().write("ATDT5551234\r");
    runTo(100);
    EXPECT_EQ(terminal().received(), "ATDT5551234\r") << "the command is echoed";
    EXPECT_FALSE(dcd());

    runTo(2400);
    EXPECT_FALSE(dcd()) << "still dialling";
    runTo(2700);
    EXPECT_TRUE(dcd());
    EXPECT_EQ(readSince(12), "\r\nCONNECT 14400/ARQ\r\n");
    ASSERT_FALSE(blocks_.empty());
    EXPECT_EQ(blocks_.back(), "\r\nCONNECT 14400/ARQ\r\n") << "the reply came in one ReadComm";

    const std::size_t mark = terminal().received().size();
    machine_.receive(1, "Welcome\r\n");
    terminal().write("hello");
    runTo(3000);
    EXPECT_EQ(readSince(mark), "Welcome\r\n") << "no echo in data mode";
    EXPECT_EQ(machine_.modem()->bytesToRemote(), 5u);

    machine_.hangup(1);
    EXPECT_FALSE(dcd());
    runTo(3100);
    EXPECT_EQ(readSince(mark), "Welcome\r\n\r\nNO CARRIER\r\n");
}

TEST_F(ModemTest, ConnectMessageCanBeChanged) {
    machine_.modem()->setConnectMessage("CONNECT 2400");
    terminal().open(1);
    terminal().write("ATD555\r");
    runTo(3000);
    EXPECT_NE(terminal().received().find("\r\nCONNECT 2400\r\n"), std::string::npos);
}

TEST_F(ModemTest, CommandReplies) {
    struct Case {
        const char* command;
        const char* reply;
    };
    const Case cases[] = {
        {"AT\r", "AT\r\r\nOK\r\n"},
        {"atz\r", "atz\r\r\nOK\r\n"},
        {"AT&F&C1&D2 S0=0 V1\r", "AT&F&C1&D2 S0=0 V1\r\r\nOK\r\n"},
        {"ATJ\r", "ATJ\r\r\nERROR\r\n"},
        {"ATA\r", "ATA\r\r\nNO CARRIER\r\n"},
        {"hello\r", "hello\r"},
        {"ATE0\rAT\r", "ATE0\r\r\nOK\r\n\r\nOK\r\n"},
    };
    terminal().open(1);
    std::uint64_t time = 0;
    for (const Case& c : cases) {
        const std::size_t mark = terminal().received().size();
        terminal().write(c.command);
        time += 500;
        runTo(time);
        EXPECT_EQ(readSince(mark), c.reply) << c.command;
    }
}

TEST_F(ModemTest, RingCadenceAndAnswer) {
    terminal().open(1);
    machine_.ring(1, 3);
    struct Sample {
        std::uint64_t at;
        bool ri;
    };
    const Sample samples[] = {{0, true},      {1990, true},  {2010, false}, {5990, false},
                              {6010, true},   {7990, true},  {8010, false}, {12010, true},
                              {14010, false}, {30000, false}};
    for (const Sample& s : samples) {
        runTo(s.at);
        EXPECT_EQ(ri(), s.ri) << "at " << s.at;
    }
    std::size_t rings = 0;
    for (std::size_t at = 0;
         (at = terminal().received().find("\r\nRING\r\n", at)) != std::string::npos; ++at) {
        ++rings;
    }
    EXPECT_EQ(rings, 3u);
    EXPECT_FALSE(machine_.modem()->ringing());

    // Answered while it rings: RI stops, the carrier comes.
    machine_.ring(1, 5);
    runTo(31000);
    terminal().write("ATA\r");
    runTo(31100);
    EXPECT_FALSE(ri());
    EXPECT_FALSE(dcd());
    runTo(34000);
    EXPECT_TRUE(dcd());
    EXPECT_NE(terminal().received().find("ATA\r\r\nCONNECT 14400/ARQ\r\n"), std::string::npos);
    runTo(60000);
    EXPECT_FALSE(ri()) << "no more rings after the answer";
}

TEST_F(ModemTest, DroppingDtrEndsTheCall) {
    connectByDialling();
    const std::size_t mark = terminal().received().size();
    EXPECT_EQ(machine_.comm().EscapeCommFunction(0, CLRDTR), 0);
    EXPECT_FALSE(dcd());
    runTo(scheduler_.now() + 100);
    EXPECT_EQ(readSince(mark), "\r\nNO CARRIER\r\n");

    // Closing the port drops DTR too.
    machine_.comm().EscapeCommFunction(0, SETDTR);
    terminal().write("ATD1\r");
    runTo(scheduler_.now() + 3000);
    ASSERT_TRUE(dcd());
    terminal().close();
    EXPECT_FALSE(dcd());
}

TEST_F(ModemTest, EscapeWithGuardTimeThenHangUp) {
    connectByDialling();
    const std::uint64_t t = scheduler_.now() + 1500;
    runTo(t);
    terminal().write("+++");
    runTo(t + 900);
    EXPECT_FALSE(terminal().received().ends_with("\r\nOK\r\n")) << "the guard time after it";
    runTo(t + 1200);
    EXPECT_TRUE(terminal().received().ends_with("\r\nOK\r\n"));
    EXPECT_TRUE(dcd()) << "the call is kept in command mode";
    terminal().write("ATH\r");
    runTo(t + 1300);
    EXPECT_FALSE(dcd());
    EXPECT_TRUE(terminal().received().ends_with("ATH\r\r\nNO CARRIER\r\n"));
}

TEST_F(ModemTest, PlusesInsideDataAreData) {
    connectByDialling();
    const std::uint64_t t = scheduler_.now() + 1500;
    runTo(t);
    terminal().write("a+++");  // no silence before the pluses
    runTo(t + 2500);
    EXPECT_FALSE(terminal().received().ends_with("\r\nOK\r\n"));
    terminal().write("+++b");  // no silence after them
    runTo(t + 5000);
    EXPECT_FALSE(terminal().received().ends_with("\r\nOK\r\n"));
    const std::size_t mark = terminal().received().size();
    machine_.receive(1, "still online");
    runTo(t + 5100);
    EXPECT_EQ(readSince(mark), "still online");
}

TEST_F(ModemTest, SecondProgramNotesFailuresAndGoesOn) {
    ASSERT_EQ(machine_.comm().OpenComm("COM1", 16, 16), 0);
    ::testing::internal::CaptureStderr();
    terminal().open(1);
    terminal().write("AT\r");
    const std::string notes = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(terminal().isOpen());
    EXPECT_NE(notes.find("OpenComm(COM1) failed with -2"), std::string::npos) << notes;
    EXPECT_NE(notes.find("no port is open"), std::string::npos) << notes;
}

TEST_F(ModemTest, LongBlocksAreReadInPiecesOfAtMost256) {
    connectByDialling();
    interceptReads();
    machine_.receive(1, std::string(600, 'z'));
    runTo(scheduler_.now() + 100);
    ASSERT_EQ(blocks_.size(), 3u);
    EXPECT_EQ(blocks_[0].size(), 256u);
    EXPECT_EQ(blocks_[2].size(), 88u);
}

}  // namespace
}  // namespace lg
