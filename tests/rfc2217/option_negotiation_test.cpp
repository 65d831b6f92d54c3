// Option negotiation: answers only to changes, so that two sides never talk in a loop; the
// options the client supports are agreed to, the others refused.
#include <gtest/gtest.h>

#include <vector>

#include "platform/host/network/rfc2217/option_negotiation.h"
#include "platform/host/network/rfc2217/telnet.h"

namespace lg::host::rfc2217 {
namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace telnet;
using State = OptionNegotiation::State;

struct Step {
    std::uint8_t verb;
    Bytes answer;  // what the client sends back
};

struct NegotiationCase {
    const char* name;
    bool requestLocalFirst;  // the client asked WILL before the server spoke
    std::vector<Step> steps;
    State finalLocal;
    State finalRemote;
};

class Negotiating : public ::testing::TestWithParam<NegotiationCase> {};

TEST_P(Negotiating, AnswersOnlyChanges) {
    const NegotiationCase& c = GetParam();
    OptionNegotiation options;
    options.acceptLocal(kBinary);
    options.acceptRemote(kBinary);
    Bytes out;
    if (c.requestLocalFirst) {
        options.requestLocal(kBinary, out);
        EXPECT_EQ(out, (Bytes{kIac, kWill, kBinary}));
    }
    for (const Step& step : c.steps) {
        out.clear();
        options.received(step.verb, kBinary, out);
        EXPECT_EQ(out, step.answer) << "after verb " << int(step.verb);
    }
    EXPECT_EQ(options.local(kBinary), c.finalLocal);
    EXPECT_EQ(options.remote(kBinary), c.finalRemote);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Negotiating,
    ::testing::Values(
        NegotiationCase{
            "ServerAsksUs", false, {{kDo, {kIac, kWill, kBinary}}}, State::Yes, State::No},
        NegotiationCase{"RepeatedDoIsNotAnswered",
                        false,
                        {{kDo, {kIac, kWill, kBinary}}, {kDo, {}}, {kDo, {}}},
                        State::Yes,
                        State::No},
        NegotiationCase{"OurRequestAgreed", true, {{kDo, {}}}, State::Yes, State::No},
        NegotiationCase{"OurRequestRefused", true, {{kDont, {}}}, State::No, State::No},
        NegotiationCase{
            "ServerTurnsItOff",
            false,
            {{kDo, {kIac, kWill, kBinary}}, {kDont, {kIac, kWont, kBinary}}, {kDont, {}}},
            State::No,
            State::No},
        NegotiationCase{
            "ServerOffersItsSide",
            false,
            {{kWill, {kIac, kDo, kBinary}}, {kWill, {}}, {kWont, {kIac, kDont, kBinary}}},
            State::No,
            State::No},
        NegotiationCase{"TogglingCostsOneAnswerEach",
                        false,
                        {{kWill, {kIac, kDo, kBinary}},
                         {kWont, {kIac, kDont, kBinary}},
                         {kWill, {kIac, kDo, kBinary}}},
                        State::No,
                        State::Yes}),
    [](const ::testing::TestParamInfo<NegotiationCase>& info) { return info.param.name; });

TEST(Negotiating, UnsupportedOptionsAreRefused) {
    OptionNegotiation options;
    Bytes out;
    options.received(kWill, kEcho, out);
    options.received(kDo, 24, out);  // terminal type
    EXPECT_EQ(out, (Bytes{kIac, kDont, kEcho, kIac, kWont, 24}));
    EXPECT_FALSE(options.remoteOn(kEcho));
    EXPECT_FALSE(options.localOn(24));
}

TEST(Negotiating, ARefusedRequestIsRemembered) {
    OptionNegotiation options;
    options.acceptLocal(kComPort);
    Bytes out;
    options.requestLocal(kComPort, out);
    options.received(kDont, kComPort, out);
    EXPECT_TRUE(options.localRefused(kComPort));
    EXPECT_FALSE(options.localOn(kComPort));
}

}  // namespace
}  // namespace lg::host::rfc2217
