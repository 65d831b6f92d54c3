// The host machine's comm driver and register view on a COM port mapped to the network
// (SYSTEM.INI [Devices] COM1=rfc2217://HOST:PORT), against the tests' RFC 2217 server on the
// loopback: the program's calls answered from what the server reports, and nothing of the
// port ever opened as a device.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dcb_printer.h"
#include "host_fixture.h"
#include "monitor/shared_record.h"
#include "platform/core/system_code_space.h"
#include "platform/host/host_comm_driver.h"
#include "platform/host/host_hardware.h"
#include "platform/host/spy_replay/spy_replay.h"
#include "platform/uart_registers.h"
#include "spy/comm_spy.h"
#include "support/rfc2217_test_server.h"
#include "support/temp_dir.h"
#include "support/test_loop.h"

namespace lg {
namespace {

using test::kSystemIni;
using test::Rfc2217TestServer;

constexpr std::int16_t kCom1 = 0;
constexpr std::uint8_t kCts = uart::kMsrCts, kDsr = uart::kMsrDsr, kDcd = uart::kMsrDcd;

class NetworkDriverTest : public test::HostFixture {
  protected:
    void map(const char* port, const std::string& value) {
        profile.set(kSystemIni, "Devices", port, value);
    }
    // The ports' clock is the loop's; the loop wakes the driver for readiness when watched.
    host::HostPortOptions portOptions() override {
        host::HostPortOptions options = HostFixture::portOptions();
        options.nowMs = [this] { return loop.now() + clockAheadMs; };
        if (watched) {
            options.watch = &loop;
            options.scheduler = &loop.scheduler();
        }
        return options;
    }
    // The loop as the host runs it: readiness when watched, the driver's poll otherwise.
    bool runUntil(const std::function<bool()>& done, std::uint64_t ms = 5000) {
        return loop.runUntil(
            [&] {
                if (!watched) driver().poll();
                return done();
            },
            ms);
    }
    PortCondition condition() { return driver().GetPortCondition(kCom1); }
    bool openedAsDevice() const {
        for (const auto& call : io.opens) {
            if (call.path.find("rfc2217") != std::string::npos) return true;
        }
        return false;
    }

    // Moves the ports' clock forward without waiting.
    void passTime(std::uint64_t ms) { clockAheadMs += ms; }

    bool watched = true;
    std::uint64_t clockAheadMs = 0;
    test::TestLoop loop;
};

TEST_F(NetworkDriverTest, NothingIsContactedBeforeTheProgramAsks) {
    Rfc2217TestServer server;
    map("COM1", server.address());
    driver();
    loop.runFor(200);
    EXPECT_EQ(server.connections(), 0);
    EXPECT_EQ(condition(), PortCondition::Connecting);
    EXPECT_TRUE(server.waitFor([&] { return server.connections() == 1; }));
}

TEST_F(NetworkDriverTest, TheTickReadsTheServersLinesAndSettings) {
    Rfc2217TestServer server;
    server.setModemLines(kCts | kDsr | kDcd);
    server.setLineSettings(57600, 8, 1, 1);
    map("COM1", server.address());
    condition();
    ASSERT_TRUE(runUntil([&] { return condition() == PortCondition::Ok; }));

    const std::uint8_t* record = driver().SetCommEventMask(kCom1, 0);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record[kCommRecordMsrOffset], kCts | kDsr | kDcd);
    // The register view at COM1's standard base: MSR and MCR (DTR, RTS) from the server.
    EXPECT_EQ(hardware().inp(0x3F8 + uart::kMsr) & 0xF0, kCts | kDsr | kDcd);
    EXPECT_EQ(hardware().inp(0x3F8 + uart::kMcr) & 0x03, 0x03);

    DCB dcb;
    ASSERT_EQ(driver().GetCommState(kCom1, dcb), 0);
    EXPECT_EQ(dcb.BaudRate, CBR_56000);
    EXPECT_EQ(dcb.ByteSize, 8);
    EXPECT_EQ(dcb.Parity, NOPARITY);
    EXPECT_EQ(dcb.StopBits, ONESTOPBIT);
    EXPECT_EQ(driver().EscapeCommFunction(kCom1, GETBASEIRQ), -1) << "no IRQ on the network";
    EXPECT_FALSE(openedAsDevice());
}

struct FramingCase {
    const char* name;
    std::uint32_t baud;
    std::uint8_t dataSize, parity, stopSize;
    DCB expected;
};

class NetworkDriverFraming : public NetworkDriverTest,
                             public ::testing::WithParamInterface<FramingCase> {};

TEST_P(NetworkDriverFraming, GetCommStateGivesTheServersFraming) {
    const FramingCase& c = GetParam();
    Rfc2217TestServer server;
    server.setLineSettings(c.baud, c.dataSize, c.parity, c.stopSize);
    map("COM1", server.address());
    condition();
    ASSERT_TRUE(runUntil([&] { return condition() == PortCondition::Ok; }));
    DCB dcb;
    ASSERT_EQ(driver().GetCommState(kCom1, dcb), 0);
    EXPECT_EQ(dcb, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NetworkDriverFraming,
    ::testing::Values(
        FramingCase{"Rate9600N81", 9600, 8, 1, 1, DCB{0, CBR_9600, 8, NOPARITY, ONESTOPBIT}},
        FramingCase{"Rate19200E71", 19200, 7, 3, 1, DCB{0, CBR_19200, 7, EVENPARITY, ONESTOPBIT}},
        FramingCase{"Rate300O52", 300, 5, 2, 3, DCB{0, CBR_300, 5, ODDPARITY, ONE5STOPBITS}},
        FramingCase{"Rate115200M82", 115200, 8, 4, 2, DCB{0, 115200, 8, MARKPARITY, TWOSTOPBITS}},
        FramingCase{"Rate921600S81", 921600, 8, 5, 1, DCB{0, 921600, 8, SPACEPARITY, ONESTOPBIT}}),
    [](const ::testing::TestParamInfo<FramingCase>& info) { return info.param.name; });

TEST_F(NetworkDriverTest, TrafficLightsTdAndRd) {
    Rfc2217TestServer server;
    map("COM1", server.address());
    condition();
    ASSERT_TRUE(runUntil([&] { return condition() == PortCondition::Ok; }));
    driver().GetCommEventMask(kCom1, EV_RXCHAR | EV_TXEMPTY);
    server.sendData("RING\r\n");
    std::uint16_t seen = 0;
    ASSERT_TRUE(
        runUntil([&] { return (seen |= driver().GetCommEventMask(kCom1, EV_RXCHAR)) != 0; }));
    EXPECT_EQ(driver().GetCommEventMask(kCom1, EV_RXCHAR | EV_TXEMPTY), 0) << "nothing since";

    const std::int16_t id = driver().OpenComm("COM1", 50, 50);
    ASSERT_EQ(id, kCom1);
    const std::string command = "ATZ\r\n";
    EXPECT_EQ(driver().WriteComm(id, reinterpret_cast<const std::uint8_t*>(command.data()), 5), 5);
    EXPECT_EQ(driver().GetCommEventMask(kCom1, EV_TXEMPTY), EV_TXEMPTY);
    driver().CloseComm(id);
}

TEST_F(NetworkDriverTest, TheModemInitStringReachesTheServerAndItsAnswerComesBack) {
    // As the program sends it at start-up: right after OpenComm, before anything is connected,
    // then ReadComm until the first byte of the answer, with the loop not running in between.
    Rfc2217TestServer server;
    map("COM1", server.address());
    const std::int16_t id = driver().OpenComm("COM1", 50, 50);
    ASSERT_EQ(id, kCom1);
    const std::string command = "ATZ\r\n";
    EXPECT_EQ(driver().WriteComm(id, reinterpret_cast<const std::uint8_t*>(command.data()), 5), 5);
    ASSERT_TRUE(server.waitFor([&] {
        std::uint8_t nothing[1];
        driver().ReadComm(id, nothing, 0);
        driver().ReadComm(id, nothing, 1);
        return server.receivedData() == command;
    }));
    server.sendData("OK\r\n");
    std::string answer;
    ASSERT_TRUE(server.waitFor([&] {
        std::uint8_t byte;
        if (driver().ReadComm(id, &byte, 1) == 1) answer += static_cast<char>(byte);
        return answer == "OK\r\n";
    }));
    EXPECT_EQ(driver().OpenComm("COM1", 50, 50), IE_OPEN);
    EXPECT_EQ(driver().CloseComm(id), 0);
    EXPECT_EQ(driver().ReadComm(id, nullptr, 1), IE_NOPEN);
    EXPECT_FALSE(openedAsDevice());
}

TEST_F(NetworkDriverTest, DtrAndRtsGoToTheServer) {
    Rfc2217TestServer server;
    map("COM1", server.address());
    condition();
    ASSERT_TRUE(runUntil([&] { return condition() == PortCondition::Ok; }));
    EXPECT_EQ(driver().EscapeCommFunction(kCom1, CLRDTR), 0);
    EXPECT_EQ(driver().EscapeCommFunction(kCom1, CLRRTS), 0);
    ASSERT_TRUE(runUntil([&] { return (hardware().inp(0x3F8 + uart::kMcr) & 0x03) == 0; }));
    EXPECT_EQ(server.dtr(), false);
    EXPECT_EQ(server.rts(), false);
    EXPECT_EQ(driver().EscapeCommFunction(kCom1, SETDTR), 0);
    ASSERT_TRUE(runUntil([&] { return (hardware().inp(0x3F8 + uart::kMcr) & 0x01) == 0x01; }));
}

TEST_F(NetworkDriverTest, AServerWithoutPortControlSaysSoWhenALineIsSet) {
    Rfc2217TestServer::Options options;
    options.comPort = false;
    Rfc2217TestServer server(options);
    map("COM1", server.address());
    EXPECT_LT(driver().EscapeCommFunction(kCom1, CLRDTR), 0);
    EXPECT_EQ(driver().ModemControlError(kCom1),
              "the server of COM1 (" + server.address() + ") is not connected now");
    ASSERT_TRUE(runUntil([&] { return server.connected(); }));
    ASSERT_TRUE(runUntil([&] {
        driver().EscapeCommFunction(kCom1, CLRDTR);
        return driver().ModemControlError(kCom1).find("no port control") != std::string::npos;
    }));
    EXPECT_EQ(driver().ModemControlError(kCom1),
              "the server of COM1 (" + server.address() +
                  ") does not let its port's lines be set (no port control)");
}

TEST_F(NetworkDriverTest, AServerThatGoesAwayDarkensTheLampsUntilItIsBack) {
    for (bool byReadiness : {true, false}) {
        SCOPED_TRACE(byReadiness ? "woken by readiness" : "kept going by the poll");
        watched = byReadiness;
        Rfc2217TestServer server;
        server.setModemLines(kDsr | kDcd);
        map("COM1", server.address());
        HostCommDriver fresh(profile, kSystemIni, portOptions());
        auto run = [&](const std::function<bool()>& done) {
            return loop.runUntil(
                [&] {
                    if (!byReadiness) fresh.poll();
                    return done();
                },
                15000);
        };
        notes.clear();
        fresh.GetPortCondition(kCom1);
        ASSERT_TRUE(run([&] { return fresh.GetPortCondition(kCom1) == PortCondition::Ok; }));
        server.stopListening();
        server.dropClient();
        ASSERT_TRUE(
            run([&] { return fresh.GetPortCondition(kCom1) == PortCondition::ServerDown; }));
        EXPECT_EQ(fresh.SetCommEventMask(kCom1, 0)[kCommRecordMsrOffset], 0);
        const std::int16_t id = fresh.OpenComm("COM1", 50, 50);
        EXPECT_EQ(id, kCom1) << "a server that is down is no missing port";
        const std::uint8_t byte = 'x';
        EXPECT_EQ(fresh.WriteComm(id, &byte, 1), -1);
        fresh.CloseComm(id);
        server.startListening();
        ASSERT_TRUE(run([&] { return fresh.GetPortCondition(kCom1) == PortCondition::Ok; }));
        EXPECT_EQ(fresh.SetCommEventMask(kCom1, 0)[kCommRecordMsrOffset], kDsr | kDcd);
        EXPECT_EQ(notes.size(), 2u) << "gone once, back once";
    }
}

TEST_F(NetworkDriverTest, TheSpySeesWhatTheServerSendsAndCapturesTheCall) {
    Rfc2217TestServer server;
    map("COM1", server.address());
    SystemCodeSpace code;
    CommApi api(driver(), code);
    SharedRecord shared;
    shared.state.PortNumber = 1;
    CommSpy spy(code, shared);
    shared.settings.SpyConnectInDisplay = 1;
    shared.settings.DialNumber = 1;
    shared.state.connectArmed = true;
    shared.state.dialArmed = true;
    shared.state.connectHook = spy.InstallRead();
    shared.state.dialHook = spy.InstallRead();
    host::SpyReplay replay(driver(), api, {});
    auto run = [&](const std::function<bool()>& done) {
        return runUntil([&] {
            replay.poll();
            return done();
        });
    };
    condition();
    ASSERT_TRUE(run([&] { return condition() == PortCondition::Ok; }));

    // The modem's echo of a dial command from the far side, then its connect message.
    server.sendData("ATDT5551234\r");
    ASSERT_TRUE(run([&] { return !shared.spy.dialString.empty(); }));
    EXPECT_EQ(shared.spy.dialString, "5551234");
    shared.lamps.serial[kDCD] = true;
    server.sendData("\r\nCONNECT 14400/ARQ\r\n");
    ASSERT_TRUE(run([&] { return !shared.spy.connectText.empty(); }));
    EXPECT_EQ(shared.spy.connectText, "14400/ARQ");
    EXPECT_TRUE(shared.lamps.serial[kARQ]);
    EXPECT_EQ(shared.spy.receivedCount, 12 + 21);
    EXPECT_EQ(shared.spy.receivedThisCall, 21);
    spy.ReleaseRead();
    spy.ReleaseRead();
}

// Moving the port to a device of this machine (the Device dialog) ends the connection it
// leaves: the server is let go and not called again, and the spy takes nothing more from it.
TEST_F(NetworkDriverTest, APortMovedOffTheNetworkLetsTheServerGo) {
    Rfc2217TestServer server;
    map("COM1", server.address());
    io.add("/dev/ttyFAKE0").lines = host::kLineCts;
    SystemCodeSpace code;
    CommApi api(driver(), code);
    host::SpyReplay replay(driver(), api, {});
    condition();
    ASSERT_TRUE(runUntil([&] {
        replay.poll();
        return condition() == PortCondition::Ok;
    }));
    ASSERT_TRUE(driver().SetPortDevice(kCom1, "/dev/ttyFAKE0").moved);
    EXPECT_TRUE(server.waitFor([&] { return !server.connected(); }));
    replay.poll();
    loop.runFor(1500);  // longer than the first pause before a new attempt
    EXPECT_EQ(server.connections(), 1);
    EXPECT_EQ(condition(), PortCondition::Ok);
    EXPECT_EQ(hardware().inp(0x3F8 + uart::kMsr) & 0xF0, kCts) << "the lines of the device now";
}

// A connection nobody uses any more (the panel went to another port) is closed on the slow
// clock, so that a server that takes one client at a time is free again; the next use connects
// afresh. The spy, which looks at the connection every poll, neither keeps it open nor keeps
// hold of it once it is gone.
TEST_F(NetworkDriverTest, AConnectionLeftUnusedLetsTheServerGoAndTheNextUseConnectsAgain) {
    Rfc2217TestServer server;
    server.setModemLines(kDsr | kDcd);
    map("COM1", server.address());
    SystemCodeSpace code;
    CommApi api(driver(), code);
    auto replay = std::make_unique<host::SpyReplay>(driver(), api, host::SpyReplay::Options{});
    auto poll = [&] {
        driver().poll();
        replay->poll();
    };
    condition();
    ASSERT_TRUE(runUntil([&] {
        poll();
        return condition() == PortCondition::Ok;
    }));

    passTime(host::HostPorts::kNetworkIdleMs - 100);
    poll();
    EXPECT_TRUE(server.connected()) << "not yet unused for long enough";
    passTime(200);
    poll();
    EXPECT_TRUE(server.waitFor([&] { return !server.connected(); }));
    loop.runFor(200);
    poll();
    EXPECT_EQ(server.connections(), 1) << "nothing connects again by itself";

    EXPECT_EQ(condition(), PortCondition::Connecting);
    ASSERT_TRUE(runUntil([&] {
        poll();
        return condition() == PortCondition::Ok;
    }));
    EXPECT_EQ(server.connections(), 2);
    EXPECT_EQ(driver().SetCommEventMask(kCom1, 0)[kCommRecordMsrOffset], kDsr | kDcd);

    passTime(host::HostPorts::kNetworkIdleMs + 100);
    driver().poll();
    ASSERT_TRUE(server.waitFor([&] { return !server.connected(); }));
    replay.reset();  // its connection went after its last poll
}

// The program's own uses keep the connection: the tick's questions at every sample, and
// holding the port open however long it is left alone.
TEST_F(NetworkDriverTest, AConnectionInUseStaysOpen) {
    Rfc2217TestServer server;
    map("COM1", server.address());
    condition();
    ASSERT_TRUE(runUntil([&] {
        driver().poll();
        return condition() == PortCondition::Ok;
    }));
    constexpr std::uint64_t kSlowestSampleMs = 1000;
    for (std::uint64_t passed = 0; passed < 3 * host::HostPorts::kNetworkIdleMs;
         passed += kSlowestSampleMs) {
        passTime(kSlowestSampleMs);
        DCB dcb;
        driver().GetCommState(kCom1, dcb);
        condition();
        driver().poll();
    }

    const std::int16_t id = driver().OpenComm("COM1", 50, 50);
    ASSERT_EQ(id, kCom1);
    passTime(3 * host::HostPorts::kNetworkIdleMs);
    driver().poll();
    loop.runFor(200);
    driver().poll();
    EXPECT_TRUE(server.connected());
    EXPECT_EQ(server.connections(), 1);

    const std::string command = "AT\r";
    EXPECT_EQ(driver().WriteComm(id, reinterpret_cast<const std::uint8_t*>(command.data()), 3), 3);
    EXPECT_TRUE(runUntil([&] { return server.receivedData() == command; }));
    EXPECT_EQ(driver().CloseComm(id), 0);
    passTime(host::HostPorts::kNetworkIdleMs + 100);
    driver().poll();
    EXPECT_TRUE(server.waitFor([&] { return !server.connected(); })) << "closed, then unused";
}

struct BadMapping {
    const char* name;
    const char* port;
    const char* value;
    const char* notePart;
};

class NetworkDriverBadMappings : public NetworkDriverTest,
                                 public ::testing::WithParamInterface<BadMapping> {};

TEST_P(NetworkDriverBadMappings, AreNoDeviceAndSaidOnce) {
    const BadMapping& c = GetParam();
    map(c.port, c.value);
    const std::int16_t id = c.port[0] == 'C' ? 0 : 128;
    EXPECT_EQ(driver().OpenComm(c.port, 50, 50), IE_HARDWARE);
    EXPECT_EQ(driver().GetPortCondition(id), PortCondition::NoDevice);
    EXPECT_EQ(driver().GetPortCondition(id), PortCondition::NoDevice);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find(c.notePart), std::string::npos) << notes[0];
    EXPECT_NE(notes[0].find(kSystemIni), std::string::npos) << notes[0];
    EXPECT_FALSE(openedAsDevice());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NetworkDriverBadMappings,
    ::testing::Values(
        BadMapping{"NoPort", "COM1", "rfc2217://server", "COM1: rfc2217://server names no port"},
        BadMapping{"BadPort", "COM1", "rfc2217://server:99999", "from 1 to 65535"},
        BadMapping{"ParallelPort", "LPT1", "rfc2217://server:7000", "map it to a COM port"}),
    [](const ::testing::TestParamInfo<BadMapping>& info) { return info.param.name; });

}  // namespace
}  // namespace lg
