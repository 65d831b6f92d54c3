// The RFC 2217 client at the protocol level: what it offers and asks, how it reads a server's
// answers, DTR and RTS through SET-CONTROL, and servers that answer badly or not at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/network/rfc2217/com_port_client.h"

namespace lg::host::rfc2217 {
namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace telnet;

Bytes sb(std::uint8_t code, Bytes value = {}) {
    Bytes out{kIac, kSb, kComPort, code};
    for (std::uint8_t b : value) {
        out.push_back(b);
        if (b == kIac) out.push_back(kIac);
    }
    out.insert(out.end(), {kIac, kSe});
    return out;
}

// The client's output split into negotiations and com port commands.
struct Sent : TelnetSink {
    std::vector<Bytes> commands;  // code and value of each COM-PORT-OPTION subnegotiation
    std::vector<std::pair<std::uint8_t, std::uint8_t>> negotiations;
    std::string text;
    void data(const std::uint8_t* b, std::size_t n) override { text.append(b, b + n); }
    void negotiation(std::uint8_t verb, std::uint8_t option) override {
        negotiations.emplace_back(verb, option);
    }
    void subnegotiation(std::uint8_t option, const std::uint8_t* p, std::size_t n) override {
        if (option == kComPort) commands.emplace_back(p, p + n);
    }
    bool has(const Bytes& command) const {
        for (const Bytes& c : commands) {
            if (c == command) return true;
        }
        return false;
    }
};

class ComPortClientTest : public ::testing::Test {
  protected:
    static constexpr std::uint64_t kStart = 1000;

    // Everything the client has sent since the last call, decoded.
    Sent sent() {
        Sent s;
        TelnetDecoder decoder;
        decoder.setBinary(true);
        auto out = client.output();
        decoder.feed(out.data(), out.size(), s);
        client.consumed(out.size());
        return s;
    }
    std::string fromServer(const Bytes& bytes) {
        std::vector<std::uint8_t> data;
        client.receive(bytes.data(), bytes.size(), data);
        return std::string(data.begin(), data.end());
    }
    void agree() {
        fromServer({kIac, kDo, kComPort, kIac, kDo, kBinary, kIac, kWill, kBinary});
        sent();
    }

    ComPortClient client{kStart};
};

TEST_F(ComPortClientTest, OffersThePortOptionAndBinaryTransmission) {
    Sent s = sent();
    using N = std::pair<std::uint8_t, std::uint8_t>;
    EXPECT_EQ(s.negotiations, (std::vector<N>{{kWill, kComPort},
                                              {kWill, kBinary},
                                              {kDo, kBinary},
                                              {kWill, kSuppressGoAhead},
                                              {kDo, kSuppressGoAhead}}));
    EXPECT_EQ(client.mode(), ComPortClient::Mode::Negotiating);
    EXPECT_EQ(client.deadline(), kStart + ComPortClient::kNegotiationMs);
    EXPECT_FALSE(client.linesKnown());
}

TEST_F(ComPortClientTest, OnceAgreedAsksForEveryLineChangeAndTheSettings) {
    sent();
    fromServer({kIac, kDo, kComPort});
    EXPECT_EQ(client.mode(), ComPortClient::Mode::ComPort);
    Sent s = sent();
    EXPECT_TRUE(s.has({11, 0xFF})) << "SET-MODEMSTATE-MASK with the delta bits";
    EXPECT_TRUE(s.has({10, kLineStateMask}));
    EXPECT_TRUE(s.has({1, 0, 0, 0, 0}));
    EXPECT_TRUE(s.has({2, 0}));
    EXPECT_TRUE(s.has({3, 0}));
    EXPECT_TRUE(s.has({4, 0}));
    EXPECT_TRUE(s.has({5, kControlAskDtr}));
    EXPECT_TRUE(s.has({5, kControlAskRts}));
    EXPECT_FALSE(client.deadline().has_value());
}

TEST_F(ComPortClientTest, ReadsTheServersAnswers) {
    agree();
    Bytes answers;
    for (const Bytes& a :
         {sb(101, {0, 0, 0x4B, 0}), sb(102, {7}), sb(103, {kParityEven}), sb(104, {kStopOne}),
          sb(105, {kControlDtrOn}), sb(105, {kControlRtsOff}),
          sb(107, {kModemCd | kModemDsr | kModemCts | 0x08}), sb(106, {kLineBreak})}) {
        answers.insert(answers.end(), a.begin(), a.end());
    }
    fromServer(answers);
    EXPECT_EQ(client.settings().baudRate, 19200u);
    EXPECT_EQ(client.settings().dataSize, 7);
    EXPECT_EQ(client.settings().parity, kParityEven);
    EXPECT_EQ(client.settings().stopSize, kStopOne);
    EXPECT_EQ(client.dtr(), true);
    EXPECT_EQ(client.rts(), false);
    EXPECT_TRUE(client.linesKnown());
    EXPECT_EQ(client.modemState(), kModemCd | kModemDsr | kModemCts | 0x08);
    EXPECT_EQ(client.lineState(), kLineBreak);
    EXPECT_EQ(client.malformed(), 0u);
}

struct BadAnswer {
    const char* name;
    Bytes bytes;
};

class ComPortClientBadAnswers : public ComPortClientTest,
                                public ::testing::WithParamInterface<BadAnswer> {};

TEST_P(ComPortClientBadAnswers, AreCountedAndChangeNothing) {
    agree();
    fromServer(sb(101, {0, 0, 0x25, 0x80}));  // 9600
    fromServer(sb(107, {kModemDsr}));
    const ComPortSettings before = client.settings();
    const std::string data = fromServer(GetParam().bytes);
    EXPECT_EQ(data, "");
    EXPECT_EQ(client.settings(), before);
    EXPECT_EQ(client.modemState(), kModemDsr);
    EXPECT_EQ(client.dtr(), std::nullopt);
    EXPECT_EQ(client.malformed(), 1u);
    EXPECT_EQ(client.mode(), ComPortClient::Mode::ComPort);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComPortClientBadAnswers,
    ::testing::Values(BadAnswer{"RateOfThreeBytes", sb(101, {0, 0x4B, 0})},
                      BadAnswer{"RateOfFiveBytes", sb(101, {0, 0, 0x4B, 0, 0})},
                      BadAnswer{"DataSizeNine", sb(102, {9})},
                      BadAnswer{"ParityZero", sb(103, {0})}, BadAnswer{"ParitySix", sb(103, {6})},
                      BadAnswer{"StopSizeFour", sb(104, {4})},
                      BadAnswer{"ControlWithoutValue", sb(105)},
                      BadAnswer{"ModemStateOfTwoBytes", sb(107, {0x80, 0x80})},
                      BadAnswer{"ModemStateWithoutValue", sb(107)},
                      BadAnswer{"UnknownCode", sb(150, {1})},
                      BadAnswer{"ClientCodeFromServer", sb(1, {0, 0, 0x4B, 0})},
                      BadAnswer{"EmptySubnegotiation", Bytes{kIac, kSb, kComPort, kIac, kSe}},
                      BadAnswer{"OtherOption", Bytes{kIac, kSb, 24, 0, 'x', kIac, kSe}}),
    [](const ::testing::TestParamInfo<BadAnswer>& info) { return info.param.name; });

TEST_F(ComPortClientTest, AnswersAfterTheOptionWasRefusedAreIgnored) {
    ComPortClient fresh(kStart);
    std::vector<std::uint8_t> data;
    const Bytes off{kIac, kDont, kComPort};
    fresh.receive(off.data(), off.size(), data);
    const Bytes answer = sb(107, {kModemCd});
    fresh.receive(answer.data(), answer.size(), data);
    EXPECT_FALSE(fresh.linesKnown());
    EXPECT_EQ(fresh.mode(), ComPortClient::Mode::DataOnly);
}

TEST_F(ComPortClientTest, ARefusedOptionCarriesDataOnly) {
    sent();
    EXPECT_EQ(fromServer({kIac, kDont, kComPort, 'h', 'i'}), "hi");
    EXPECT_EQ(client.mode(), ComPortClient::Mode::DataOnly);
    EXPECT_FALSE(client.setDtr(true));
    client.askSettings();
    EXPECT_TRUE(sent().commands.empty());
    EXPECT_FALSE(client.linesKnown());
}

TEST_F(ComPortClientTest, ATelnetServerThatNeverAnswersCarriesDataOnly) {
    fromServer({kIac, kWill, kSuppressGoAhead});
    client.advance(kStart + ComPortClient::kNegotiationMs - 1);
    EXPECT_EQ(client.mode(), ComPortClient::Mode::Negotiating);
    client.advance(kStart + ComPortClient::kNegotiationMs);
    EXPECT_EQ(client.mode(), ComPortClient::Mode::DataOnly);
    EXPECT_FALSE(client.deadline().has_value());
}

TEST_F(ComPortClientTest, AnAgreementAfterTheTimeOutStillTurnsThePortControlOn) {
    fromServer({kIac, kWill, kSuppressGoAhead});
    client.advance(kStart + ComPortClient::kNegotiationMs);
    ASSERT_EQ(client.mode(), ComPortClient::Mode::DataOnly);
    sent();
    fromServer({kIac, kDo, kComPort});
    EXPECT_EQ(client.mode(), ComPortClient::Mode::ComPort);
    EXPECT_TRUE(sent().has({11, 0xFF}));
}

TEST_F(ComPortClientTest, AServerThatNeverSpeaksTelnetIsPlainTcp) {
    EXPECT_EQ(fromServer({'o', 'k'}), "ok");
    client.advance(kStart + ComPortClient::kNegotiationMs);
    EXPECT_EQ(client.mode(), ComPortClient::Mode::Raw);
    sent();
    // From now on every byte passes as it is, both ways.
    EXPECT_EQ(fromServer({kIac, kWill, 1}), "\xff\xfb\x01");
    const Bytes data{kIac, kCr};
    EXPECT_EQ(client.send(data.data(), data.size()), 2u);
    auto out = client.output();
    EXPECT_EQ(Bytes(out.begin(), out.end()), data);
}

TEST_F(ComPortClientTest, DtrAndRtsGoThroughSetControlAndFollowTheServersAnswer) {
    agree();
    ASSERT_TRUE(client.setDtr(false));
    ASSERT_TRUE(client.setRts(true));
    Sent s = sent();
    EXPECT_EQ(s.commands, (std::vector<Bytes>{{5, kControlDtrOff}, {5, kControlRtsOn}}));
    EXPECT_EQ(client.dtr(), std::nullopt) << "not until the server says so";
    fromServer(sb(105, {kControlDtrOff}));
    fromServer(sb(105, {kControlRtsOn}));
    EXPECT_EQ(client.dtr(), false);
    EXPECT_EQ(client.rts(), true);
    ASSERT_TRUE(client.setDtr(true));
    EXPECT_EQ(sent().commands, (std::vector<Bytes>{{5, kControlDtrOn}}));
}

TEST_F(ComPortClientTest, AnAnswerThatEchoesTheQuestionIsNoLineState) {
    agree();
    // ser2net on a device without modem lines answers "ask DTR" with the question itself.
    fromServer(sb(105, {kControlAskDtr}));
    fromServer(sb(105, {kControlAskRts}));
    EXPECT_EQ(client.dtr(), std::nullopt);
    EXPECT_EQ(client.rts(), std::nullopt);
    EXPECT_EQ(client.malformed(), 0u);
}

TEST_F(ComPortClientTest, TellsItsSignatureWhenAskedAndKeepsTheServersShort) {
    agree();
    fromServer(sb(100));
    const std::string ours = ComPortClient::kSignature;
    Bytes expected{0};
    expected.insert(expected.end(), ours.begin(), ours.end());
    EXPECT_EQ(sent().commands, (std::vector<Bytes>{expected}));

    Bytes name(200, 'n');
    name[0] = 0x07;  // a bell
    fromServer(sb(100, name));
    EXPECT_EQ(client.serverSignature().size(), ComPortClient::kMaxSignature);
    EXPECT_EQ(client.serverSignature()[0], '?');
}

TEST_F(ComPortClientTest, DataPassesWithIacEscapedOnceBinaryIsAgreed) {
    agree();
    EXPECT_EQ(fromServer({'a', kIac, kIac, 'b'}),
              "a\xff"
              "b");
    const Bytes data{kIac, kCr, 'x'};
    EXPECT_EQ(client.send(data.data(), data.size()), 3u);
    auto out = client.output();
    EXPECT_EQ(Bytes(out.begin(), out.end()), (Bytes{kIac, kIac, kCr, 'x'}));
}

TEST_F(ComPortClientTest, ASuspendedFlowTakesNoData) {
    agree();
    fromServer(sb(108));
    const Bytes data{'x'};
    EXPECT_EQ(client.send(data.data(), 1), 0u);
    fromServer(sb(109));
    EXPECT_EQ(client.send(data.data(), 1), 1u);
}

TEST_F(ComPortClientTest, TheOutputStopsTakingDataWhenTheServerDoesNotRead) {
    agree();
    const Bytes block(1 << 20, kIac);  // the worst case: every byte doubles
    const std::size_t taken = client.send(block.data(), block.size());
    EXPECT_GT(taken, 0u);
    EXPECT_LE(client.output().size(), ComPortClient::kMaxOutput + 1);
    EXPECT_EQ(client.send(block.data(), block.size()), 0u);
    EXPECT_FALSE(client.overloaded());
}

TEST_F(ComPortClientTest, AServerThatProvokesAnswersWithoutReadingOverloadsTheClient) {
    agree();
    Bytes toggles;
    for (int i = 0; i < 20000; ++i) {
        toggles.insert(toggles.end(), {kIac, kWont, kBinary, kIac, kWill, kBinary});
    }
    fromServer(toggles);
    EXPECT_TRUE(client.overloaded());
}

}  // namespace
}  // namespace lg::host::rfc2217
