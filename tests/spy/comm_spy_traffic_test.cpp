// What the interceptors count and capture while other programs read and write the ports.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/comm_api.h"
#include "platform/core/system_code_space.h"
#include "spy/comm_spy.h"
#include "spy/scripted_comm_driver.h"

namespace lg {
namespace {

constexpr std::int16_t kWatchedPort = 2;  // COM2
constexpr std::int16_t kWatchedId = kWatchedPort - 1;
constexpr std::int16_t kOtherId = 0;
constexpr std::int16_t kCallerRoom = 64;

// The spy as the tick leaves it during a call: both captures armed and hooked, the read and
// write interceptions installed.
class CommSpyTrafficTest : public ::testing::Test {
  protected:
    CommSpyTrafficTest() {
        shared.state.PortNumber = kWatchedPort;
        shared.settings.SpyConnectInDisplay = 1;
        shared.settings.DialNumber = 1;
        shared.state.connectArmed = true;
        shared.state.dialArmed = true;
        shared.state.connectHook = spy.InstallRead();
        shared.state.dialHook = spy.InstallRead();
        spy.InstallWrite();
    }

    void setCarrier(bool on) { shared.lamps.serial[kDCD] = on; }

    std::int16_t read(const test::ScriptedCommDriver::Reply& reply, std::int16_t id = kWatchedId,
                      std::int16_t room = kCallerRoom) {
        driver.replies.push_back(reply);
        std::vector<std::uint8_t> buffer(static_cast<std::size_t>(std::max<int>(room, 1)));
        return comm.ReadComm(id, buffer.data(), room);
    }

    void readAll(const std::vector<std::string>& replies) {
        for (const std::string& reply : replies) read({reply, {}});
    }

    SystemCodeSpace code;
    test::ScriptedCommDriver driver;
    CommApi comm{driver, code};
    SharedRecord shared;
    CommSpy spy{code, shared};
};

struct CaptureCase {
    const char* name;
    bool carrier;
    std::vector<std::string> replies;
    std::string dialString;
    bool dialArmed;
    std::string connectText;
    bool connectArmed;
    bool arqLamp;
    std::string bufferAfter;
};

class CaptureTest : public CommSpyTrafficTest, public ::testing::WithParamInterface<CaptureCase> {};

TEST_P(CaptureTest, CapturesDialAndConnectMessages) {
    const CaptureCase& c = GetParam();
    setCarrier(c.carrier);
    shared.lamps.serial[kARQ] = true;  // shows whether a connect message set it

    readAll(c.replies);

    EXPECT_EQ(shared.spy.dialString, c.dialString);
    EXPECT_EQ(shared.state.dialArmed, c.dialArmed);
    EXPECT_EQ(shared.spy.connectText, c.connectText);
    EXPECT_EQ(shared.state.connectArmed, c.connectArmed);
    EXPECT_EQ(shared.state.titleRefresh, !c.connectArmed);
    EXPECT_EQ(shared.lamps.serial[kARQ], c.arqLamp);
    EXPECT_EQ(shared.spy.captureBuffer, c.bufferAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, CaptureTest,
    ::testing::Values(
        CaptureCase{"ToneDial", false, {"ATDT555\r"}, "555", false, "", true, true, ""},
        CaptureCase{"PulseDialLowerCase", false, {"atdp123\r"}, "123", false, "", true, true, ""},
        CaptureCase{"PlainDial", false, {"ATD555\r"}, "555", false, "", true, true, ""},
        CaptureCase{"DialInPieces", false, {"AT", "DT5", "55\r"}, "555", false, "", true, true, ""},
        CaptureCase{"DialEndsAtLineFeed", false, {"ATDT555\n"}, "555", false, "", true, true, ""},
        CaptureCase{"AmpersandDIsNoDial", false, {"AT&D2\r"}, "", true, "", true, true, ""},
        CaptureCase{"PercentDIsNoDial", false, {"AT%D1\r"}, "", true, "", true, true, ""},
        CaptureCase{
            "DialAfterAmpersandD", false, {"AT&D2DT555\r"}, "555", false, "", true, true, ""},
        CaptureCase{"DialAtTheStart", false, {"D42\r"}, "42", false, "", true, true, ""},
        CaptureCase{"Answer", false, {"ATA\r"}, "Dialed: Answering", false, "", true, true, ""},
        CaptureCase{"NoDialWithCarrier", true, {"ATDT555\r"}, "", true, "", true, true, ""},
        CaptureCase{"ConnectWithArq",
                    true,
                    {"CONNECT 14400/ARQ\r\n"},
                    "",
                    true,
                    "14400/ARQ",
                    false,
                    true,
                    ""},
        CaptureCase{"ConnectAfterBlankLine",
                    true,
                    {"\r\nCONNECT 2400\r\n"},
                    "",
                    true,
                    "2400",
                    false,
                    false,
                    ""},
        CaptureCase{"BareConnect", true, {"CONNECT\r\n"}, "", true, "", false, false, ""},
        CaptureCase{
            "BareConnectCarriageReturn", true, {"CONNECT\r"}, "", true, "", false, false, ""},
        CaptureCase{"ConnectInPieces",
                    true,
                    {"CONN", "ECT 9600", "\r", "\n"},
                    "",
                    true,
                    "9600",
                    false,
                    false,
                    ""},
        CaptureCase{"UnterminatedReplyWaits",
                    true,
                    {"CONNECT 9600"},
                    "",
                    true,
                    "",
                    true,
                    true,
                    "CONNECT 9600"},
        CaptureCase{"LineEndMustBeTheLastByte",
                    true,
                    {"CONNECT 9600\rX"},
                    "",
                    true,
                    "",
                    true,
                    true,
                    "CONNECT 9600\rX"},
        CaptureCase{"DialAndConnectWithoutCarrier",
                    false,
                    {"ATDT555\rCONNECT 1200\r"},
                    "555",
                    false,
                    "1200",
                    false,
                    false,
                    ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommSpyTrafficTest, CapturedTextsAreLimitedToOneHundredCharacters) {
    // Three short reads fill the buffer to 139 characters before the line ends.
    auto longLine = [](const std::string& start) {
        std::string line = start + std::string(139 - start.size() - 1, 'V') + "\r";
        return std::vector<std::string>{line.substr(0, 59), line.substr(59, 21), line.substr(80)};
    };
    readAll(longLine("ATDT"));
    EXPECT_EQ(shared.spy.dialString, std::string(100, 'V'));

    setCarrier(true);
    readAll(longLine("CONNECT 9600/"));
    EXPECT_EQ(shared.spy.connectText, "9600/" + std::string(95, 'V'));
}

TEST_F(CommSpyTrafficTest, NothingIsCapturedWhileNeitherCaptureIsWanted) {
    setCarrier(true);
    shared.state.connectArmed = false;
    readAll({"CONNECT 14400/ARQ\r"});
    EXPECT_EQ(shared.spy.captureBuffer, "");
    EXPECT_EQ(shared.spy.connectText, "");
    EXPECT_EQ(shared.spy.receivedCount, 18);
}

TEST_F(CommSpyTrafficTest, ConnectCaptureNeedsOneOfTheSpyConnectSettings) {
    setCarrier(true);
    shared.settings.SpyConnectInDisplay = 0;
    readAll({"CONNECT 9600\r"});
    EXPECT_EQ(shared.spy.connectText, "");
    EXPECT_TRUE(shared.state.connectArmed);

    shared.settings.SpyConnectInTitle = 1;
    readAll({"CONNECT 9600\r"});
    EXPECT_EQ(shared.spy.connectText, "9600");
}

TEST_F(CommSpyTrafficTest, UnterminatedRepliesNeverOverfillTheBuffer) {
    for (std::size_t length : {1u, 7u, 59u}) {
        for (int i = 0; i < 200; ++i) {
            read({std::string(length, 'x'), {}});
            ASSERT_LT(shared.spy.captureBuffer.size(), kCaptureBufferRoom);
            ASSERT_LE(shared.spy.captureBuffer.size(), 80u + 59u);
        }
    }
}

TEST_F(CommSpyTrafficTest, BufferPastEightyCharactersIsEmptiedBeforeMoreIsAdded) {
    readAll({std::string(50, 'A'), std::string(31, 'B')});
    EXPECT_EQ(shared.spy.captureBuffer.size(), 81u);
    readAll({"ATDT7\r"});
    EXPECT_EQ(shared.spy.captureBuffer, "");
    EXPECT_EQ(shared.spy.dialString, "7");
}

struct CountCase {
    const char* name;
    std::int16_t id;
    bool carrier;
    std::string bytes;
    std::optional<std::int16_t> result;  // the driver's result, when not the byte count
    std::int16_t room;
    std::int64_t counted;
    std::int64_t countedThisCall;
    bool examined;
};

class ReadCountTest : public CommSpyTrafficTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(ReadCountTest, CountsAndExaminesOnlyWhatItShould) {
    const CountCase& c = GetParam();
    setCarrier(c.carrier);
    shared.spy.receivedCount = 100;
    shared.spy.receivedThisCall = 10;

    const std::int16_t n = read({c.bytes, c.result}, c.id, c.room);

    EXPECT_EQ(n, c.result.value_or(static_cast<std::int16_t>(c.bytes.size())));
    EXPECT_EQ(shared.spy.receivedCount, 100 + c.counted);
    EXPECT_EQ(shared.spy.receivedThisCall, 10 + c.countedThisCall);
    EXPECT_EQ(shared.spy.connectText == "9600", c.examined);
    EXPECT_EQ(shared.state.connectArmed, !c.examined);
}

const std::string kShortConnect = "CONNECT 9600\r";  // 13 bytes
// Padding in front keeps the connect text "9600".
const std::string kLongConnect = std::string(47, ' ') + kShortConnect;  // 60 bytes

INSTANTIATE_TEST_SUITE_P(
    Reads, ReadCountTest,
    ::testing::Values(
        CountCase{"WithCarrier", kWatchedId, true, kShortConnect, {}, 64, 13, 13, true},
        CountCase{"WithoutCarrier", kWatchedId, false, kShortConnect, {}, 64, 13, 0, true},
        CountCase{"OtherPort", kOtherId, true, kShortConnect, {}, 64, 0, 0, false},
        CountCase{"SixtyBytesCountedOnly", kWatchedId, true, kLongConnect, {}, 64, 60, 60, false},
        CountCase{"FiftyNineBytesExamined",
                  kWatchedId,
                  true,
                  kLongConnect.substr(1),
                  {},
                  64,
                  59,
                  59,
                  true},
        CountCase{"NothingRead", kWatchedId, true, "", {}, 64, 0, 0, false},
        CountCase{"ErrorCountedByItsSize", kWatchedId, true, kShortConnect, -13, 64, 13, 13, true},
        CountCase{"ResultBeyondTheBufferNotExamined", kWatchedId, true, kShortConnect, 20, 13, 20,
                  20, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A fast port moves more than 2^31 bytes in one measurement period, a long call too.
TEST_F(CommSpyTrafficTest, CountsGoOnPastTwoToTheThirtyFirst) {
    setCarrier(true);
    constexpr std::int64_t kLarge = std::int64_t{1} << 31;
    shared.spy.receivedCount = kLarge - 1;
    shared.spy.receivedThisCall = kLarge - 1;
    shared.spy.sentCount = kLarge - 1;
    read({kShortConnect, {}}, kWatchedId, 64);
    const std::uint8_t data[4] = {'d', 'a', 't', 'a'};
    comm.WriteComm(kWatchedId, data, 4);
    EXPECT_EQ(shared.spy.receivedCount, kLarge + 12);
    EXPECT_EQ(shared.spy.receivedThisCall, kLarge + 12);
    EXPECT_EQ(shared.spy.sentCount, kLarge + 3);
}

struct WriteCase {
    const char* name;
    std::int16_t id;
    bool carrier;
    std::int16_t result;
    std::int64_t counted;
    std::int64_t countedThisCall;
};

class WriteCountTest : public CommSpyTrafficTest,
                       public ::testing::WithParamInterface<WriteCase> {};

TEST_P(WriteCountTest, CountsBytesSentOnTheWatchedPort) {
    const WriteCase& c = GetParam();
    setCarrier(c.carrier);
    driver.writeResult = c.result;
    const std::uint8_t data[8] = {'A', 'T', 'D', 'T', '5', '5', '5', '\r'};

    EXPECT_EQ(comm.WriteComm(c.id, data, 8), c.result);
    EXPECT_EQ(shared.spy.sentCount, c.counted);
    EXPECT_EQ(shared.spy.sentThisCall, c.countedThisCall);
    EXPECT_EQ(shared.spy.dialString, "");  // what is sent is never captured
}

INSTANTIATE_TEST_SUITE_P(Writes, WriteCountTest,
                         ::testing::Values(WriteCase{"WithCarrier", kWatchedId, true, 8, 8, 8},
                                           WriteCase{"WithoutCarrier", kWatchedId, false, 8, 8, 0},
                                           WriteCase{"OtherPort", kOtherId, true, 8, 0, 0},
                                           WriteCase{"Error", kWatchedId, true, -3, 3, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lg
