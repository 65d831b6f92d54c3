// The Telnet decoder and encoders: data with IAC escapes, negotiations, subnegotiations, and
// what a server can send that makes no sense.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/network/rfc2217/telnet.h"

namespace lg::host::rfc2217 {
namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace telnet;

// What the decoder reported, as text: data as D"...", negotiations as N<verb>:<option>,
// subnegotiations as S<option>[bytes].
class Recorder : public TelnetSink {
  public:
    void data(const std::uint8_t* bytes, std::size_t size) override {
        log += "D\"" + std::string(bytes, bytes + size) + "\"";
    }
    void negotiation(std::uint8_t verb, std::uint8_t option) override {
        log += "N" + std::to_string(verb) + ":" + std::to_string(option);
    }
    void subnegotiation(std::uint8_t option, const std::uint8_t* payload,
                        std::size_t size) override {
        log += "S" + std::to_string(option) + "[";
        for (std::size_t i = 0; i < size; ++i) log += (i ? "," : "") + std::to_string(payload[i]);
        log += "]";
    }
    std::string log;
};

struct DecodeCase {
    const char* name;
    Bytes input;
    bool binary;
    std::string expected;
    std::uint32_t malformed;
};

class TelnetDecoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(TelnetDecoding, ReportsWhatTheServerSent) {
    const DecodeCase& c = GetParam();
    TelnetDecoder decoder;
    decoder.setBinary(c.binary);
    Recorder sink;
    decoder.feed(c.input.data(), c.input.size(), sink);
    EXPECT_EQ(sink.log, c.expected);
    EXPECT_EQ(decoder.malformed(), c.malformed);

    // The same bytes one at a time: a command split across reads decodes the same way.
    TelnetDecoder bytewise;
    bytewise.setBinary(c.binary);
    Recorder split;
    for (std::uint8_t b : c.input) bytewise.feed(&b, 1, split);
    std::string joined;
    // Data runs come in pieces; compare without the boundaries between data runs.
    auto unsplit = [](std::string s) {
        for (std::size_t at; (at = s.find("\"D\"")) != std::string::npos;) s.erase(at, 3);
        return s;
    };
    EXPECT_EQ(unsplit(split.log), unsplit(c.expected));
    EXPECT_EQ(bytewise.malformed(), c.malformed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TelnetDecoding,
    ::testing::Values(
        DecodeCase{"PlainData", {'a', 'b', 'c'}, true, "D\"abc\"", 0},
        DecodeCase{"EscapedIac",
                   {'a', kIac, kIac, 'b'},
                   true,
                   "D\"a\xff"
                   "b\"",
                   0},
        DecodeCase{
            "Negotiation", {'x', kIac, kWill, kComPort, 'y'}, true, "D\"x\"N251:44D\"y\"", 0},
        DecodeCase{
            "Subnegotiation", {kIac, kSb, kComPort, 107, 0x30, kIac, kSe}, true, "S44[107,48]", 0},
        DecodeCase{"IacInsideSubnegotiation",
                   {kIac, kSb, kComPort, 101, kIac, kIac, 0, 0, 1, kIac, kSe},
                   true,
                   "S44[101,255,0,0,1]",
                   0},
        DecodeCase{"NopAndGoAheadCarryNothing",
                   {'a', kIac, kNop, kIac, 249, 'b'},
                   true,
                   "D\"a\"D\"b\"",
                   0},
        DecodeCase{"StraySe", {kIac, kSe, 'a'}, true, "D\"a\"", 1},
        DecodeCase{"SubnegotiationCutByCommand",
                   {kIac, kSb, kComPort, 107, kIac, kWill, kBinary, 'z'},
                   true,
                   "N251:0D\"z\"",
                   1},
        DecodeCase{
            "CrNulOutsideBinary", {'a', kCr, kNul, 'b', kCr, kLf}, false, "D\"a\rb\r\n\"", 0},
        DecodeCase{"CrNulInBinary", {'a', kCr, kNul}, true, std::string("D\"a\r") + '\0' + "\"", 0},
        DecodeCase{"EmptySubnegotiation", {kIac, kSb, kComPort, kIac, kSe}, true, "S44[]", 0}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) { return info.param.name; });

TEST(TelnetDecoding, AnOverlongSubnegotiationIsSkippedToItsEnd) {
    TelnetDecoder decoder;
    Recorder sink;
    Bytes frame{kIac, kSb, kComPort, 100};
    frame.insert(frame.end(), 1 << 20, 'x');  // a megabyte of "signature"
    frame.insert(frame.end(), {kIac, kSe, 'o', 'k'});
    decoder.feed(frame.data(), frame.size(), sink);
    EXPECT_EQ(sink.log, "D\"ok\"");
    EXPECT_EQ(decoder.malformed(), 1u);
}

TEST(TelnetDecoding, KnowsWhetherTheServerSpokeTelnet) {
    TelnetDecoder decoder;
    Recorder sink;
    const Bytes data{'a', kCr, kLf};
    decoder.feed(data.data(), data.size(), sink);
    EXPECT_FALSE(decoder.heardTelnet());
    const Bytes command{kIac, kDo, kBinary};
    decoder.feed(command.data(), command.size(), sink);
    EXPECT_TRUE(decoder.heardTelnet());
}

TEST(TelnetEncoding, DataDoublesIacAndPadsALoneCrOutsideBinary) {
    const Bytes data{'a', kIac, kCr, 'b', kCr, kLf, kCr};
    Bytes binary;
    AppendTelnetData(binary, data.data(), data.size(), true);
    EXPECT_EQ(binary, (Bytes{'a', kIac, kIac, kCr, 'b', kCr, kLf, kCr}));
    Bytes text;
    AppendTelnetData(text, data.data(), data.size(), false);
    EXPECT_EQ(text, (Bytes{'a', kIac, kIac, kCr, kNul, 'b', kCr, kLf, kCr, kNul}));
}

TEST(TelnetEncoding, SubnegotiationEscapesItsPayload) {
    Bytes out;
    const Bytes payload{1, 0, 0, kIac, 0};
    AppendSubnegotiation(out, kComPort, payload.data(), payload.size());
    EXPECT_EQ(out, (Bytes{kIac, kSb, kComPort, 1, 0, 0, kIac, kIac, 0, kIac, kSe}));
}

}  // namespace
}  // namespace lg::host::rfc2217
