// Sending the modem init string: what reaches the port, the open failure messages and the
// bounded wait for the modem's first answer.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "modem_init/modem_init.h"
#include "platform/core/system_code_space.h"
#include "platform/messages.h"
#include "support/headless_windows.h"
#include "support/quiet_comm_driver.h"

namespace lg {
namespace {

class ManualClock : public Clock {
  public:
    std::uint32_t now = 5000;
    bool frozen = false;  // Sleep passes no time
    std::uint32_t GetTickCount() override { return now; }
    DateTime GetLocalDateTime() override { return DateTime{}; }
    void Sleep(std::uint32_t ms) override {
        if (!frozen) now += ms;
    }
};

// A modem on a port: its reads are answered by `reply` (0 bytes when unset).
class ModemDriver : public test::QuietCommDriver {
  public:
    std::int16_t openResult = 1;
    std::string openedName;
    std::uint16_t rxQueue = 0;
    std::uint16_t txQueue = 0;
    std::string written;
    int writes = 0;
    int reads = 0;
    int closes = 0;
    std::function<std::int16_t(std::uint8_t*)> reply;

    std::int16_t OpenComm(std::string_view name, std::uint16_t rx, std::uint16_t tx) override {
        openedName = name;
        rxQueue = rx;
        txQueue = tx;
        return openResult;
    }
    std::int16_t CloseComm(std::int16_t id) override {
        EXPECT_EQ(id, openResult);
        ++closes;
        return 0;
    }
    std::int16_t ReadComm(std::int16_t id, std::uint8_t* buffer, std::int16_t size) override {
        EXPECT_EQ(id, openResult);
        EXPECT_EQ(size, 1);
        ++reads;
        return reply ? reply(buffer) : 0;
    }
    std::int16_t WriteComm(std::int16_t id, const std::uint8_t* buffer,
                           std::int16_t size) override {
        EXPECT_EQ(id, openResult);
        ++writes;
        written.append(reinterpret_cast<const char*>(buffer), size);
        return size;
    }
};

class ModemInitTest : public ::testing::Test {
  protected:
    ModemInitTest() {
        shared.state.PortNumber = 2;
        shared.settings.ModemInitString = "ATZ";
        CreateWindowSpec spec;
        spec.title = "Lineglow";
        spec.style = WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE;
        owner = windows.system.CreateWindow(spec, nullptr);
    }

    void send(InitVariant variant = InitVariant::OnDemand) {
        started = clock.now;
        SendInitString(comm, windows.system, clock, shared, variant, owner);
    }
    std::int32_t elapsed() const { return static_cast<std::int32_t>(clock.now - started); }

    // The modem answers once `ms` have passed since the init string was sent.
    void answerAfter(std::uint32_t ms) {
        driver.reply = [this, ms](std::uint8_t* buffer) -> std::int16_t {
            if (static_cast<std::uint32_t>(clock.now - started) < ms) return 0;
            *buffer = 'A';
            return 1;
        };
    }

    ModemDriver driver;
    SystemCodeSpace code;
    CommApi comm{driver, code};
    test::HeadlessWindows windows;
    HWND owner = 0;
    ManualClock clock;
    SharedRecord shared;
    std::uint32_t started = 0;
};

struct SentCase {
    const char* name;
    std::string initString;
    std::string sent;
};

class SentTextTest : public ModemInitTest, public ::testing::WithParamInterface<SentCase> {};

TEST_P(SentTextTest, SendsTheStringWithCarriageReturnAndLineFeed) {
    shared.settings.ModemInitString = GetParam().initString;
    answerAfter(0);

    send();

    EXPECT_EQ(driver.openedName, "COM2");
    EXPECT_EQ(driver.rxQueue, 50);
    EXPECT_EQ(driver.txQueue, 50);
    EXPECT_EQ(driver.writes, 1);
    EXPECT_EQ(driver.written, GetParam().sent);
    EXPECT_EQ(driver.closes, 1);
    EXPECT_TRUE(windows.boxes.shown.empty());
    EXPECT_EQ(shared.settings.ModemInitString, GetParam().initString);
}

INSTANTIATE_TEST_SUITE_P(
    InitStrings, SentTextTest,
    ::testing::Values(SentCase{"Empty", "", "\r\n"}, SentCase{"Reset", "ATZ", "ATZ\r\n"},
                      SentCase{"Longest", std::string(49, 'S'), std::string(49, 'S') + "\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct VariantCase {
    const char* name;
    InitVariant variant;
    const char* openFailure;
    std::int32_t waitMs;
};

class VariantTest : public ModemInitTest, public ::testing::WithParamInterface<VariantCase> {};

TEST_P(VariantTest, OpenFailureShowsTheVariantsMessageAndSendsNothing) {
    driver.openResult = IE_OPEN;

    send(GetParam().variant);

    ASSERT_EQ(windows.boxes.shown.size(), 1u);
    EXPECT_EQ(windows.boxes.shown[0].owner, owner);
    EXPECT_EQ(windows.boxes.shown[0].text, GetParam().openFailure);
    EXPECT_EQ(windows.boxes.shown[0].caption, "Lineglow");
    EXPECT_EQ(windows.boxes.shown[0].style, MB_ICONEXCLAMATION);
    EXPECT_EQ(driver.writes, 0);
    EXPECT_EQ(driver.reads, 0);
    EXPECT_EQ(driver.closes, 0);
}

TEST_P(VariantTest, WithoutAnAnswerTheWaitEndsAfterItsTimeOut) {
    send(GetParam().variant);

    EXPECT_GE(elapsed(), GetParam().waitMs);
    EXPECT_LE(elapsed(), GetParam().waitMs + 20);
    EXPECT_EQ(driver.closes, 1);
    EXPECT_TRUE(windows.boxes.shown.empty());
}

TEST_P(VariantTest, TickCountWrappingDuringTheWaitDoesNotCutItShort) {
    clock.now = 0xFFFFFFFFu - 100;

    send(GetParam().variant);

    EXPECT_GE(elapsed(), GetParam().waitMs);
    EXPECT_LE(elapsed(), GetParam().waitMs + 20);
}

INSTANTIATE_TEST_SUITE_P(Variants, VariantTest,
                         ::testing::Values(VariantCase{"Startup", InitVariant::Startup,
                                                       "Modem Initialization at Startup Failed!",
                                                       3000},
                                           VariantCase{"OnDemand", InitVariant::OnDemand,
                                                       "Modem Initialization Failed!", 1000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModemInitTest, TheFirstEchoedByteEndsTheWait) {
    answerAfter(200);

    send(InitVariant::Startup);

    EXPECT_GE(elapsed(), 200);
    EXPECT_LT(elapsed(), 250);
    EXPECT_EQ(driver.closes, 1);
}

TEST_F(ModemInitTest, AReadErrorEndsTheWaitAtOnce) {
    driver.reply = [](std::uint8_t*) -> std::int16_t { return -1; };

    send(InitVariant::Startup);

    EXPECT_EQ(driver.reads, 1);
    EXPECT_EQ(elapsed(), 0);
    EXPECT_EQ(driver.closes, 1);
}

TEST_F(ModemInitTest, AClockThatStandsStillCannotHoldTheProgram) {
    clock.frozen = true;

    send(InitVariant::OnDemand);

    EXPECT_GT(driver.reads, 1);
    EXPECT_LE(driver.reads, 1000);
    EXPECT_EQ(driver.closes, 1);
}

TEST_F(ModemInitTest, NoSerialPortMeansNothingHappens) {
    for (std::int16_t port : {0, 129, 130, 131}) {
        shared.state.PortNumber = port;
        for (InitVariant variant : {InitVariant::Startup, InitVariant::OnDemand}) {
            send(variant);
        }
    }
    EXPECT_EQ(driver.openedName, "");
    EXPECT_EQ(driver.writes, 0);
    EXPECT_TRUE(windows.boxes.shown.empty());
}

}  // namespace
}  // namespace lg
