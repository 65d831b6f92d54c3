// Network ports as the user writes them in SYSTEM.INI and on the command line.
#include <gtest/gtest.h>

#include "platform/host/network/rfc2217/network_address.h"

namespace lg::host::rfc2217 {
namespace {

struct AddressCase {
    const char* name;
    const char* text;
    const char* host;  // nullptr: refused
    std::uint16_t port;
    const char* errorPart;
};

class NetworkAddresses : public ::testing::TestWithParam<AddressCase> {};

TEST_P(NetworkAddresses, ParseOrSayWhatIsWrong) {
    const AddressCase& c = GetParam();
    NetworkAddressResult result = ParseNetworkAddress(c.text);
    if (c.host) {
        ASSERT_TRUE(result.address.has_value()) << result.error;
        EXPECT_EQ(result.address->host, c.host);
        EXPECT_EQ(result.address->port, c.port);
    } else {
        EXPECT_FALSE(result.address.has_value());
        EXPECT_NE(result.error.find(c.text), std::string::npos) << result.error;
        EXPECT_NE(result.error.find(c.errorPart), std::string::npos) << result.error;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NetworkAddresses,
    ::testing::Values(
        AddressCase{"Ipv4", "rfc2217://127.0.0.1:2217", "127.0.0.1", 2217, ""},
        AddressCase{"Name", "rfc2217://ser2net-box.local:7000", "ser2net-box.local", 7000, ""},
        AddressCase{"Ipv6", "rfc2217://[::1]:4000", "::1", 4000, ""},
        AddressCase{"SchemeInCapitals", "RFC2217://host:1", "host", 1, ""},
        AddressCase{"HighestPort", "rfc2217://h:65535", "h", 65535, ""},
        AddressCase{"NoPort", "rfc2217://host", nullptr, 0, "names no port"},
        AddressCase{"EmptyPort", "rfc2217://host:", nullptr, 0, "1 to 65535"},
        AddressCase{"PortZero", "rfc2217://host:0", nullptr, 0, "1 to 65535"},
        AddressCase{"PortTooHigh", "rfc2217://host:65536", nullptr, 0, "1 to 65535"},
        AddressCase{"PortNotANumber", "rfc2217://host:telnet", nullptr, 0, "1 to 65535"},
        AddressCase{"SomethingAfterThePort", "rfc2217://host:7000/ttyS1", nullptr, 0, "1 to 65535"},
        AddressCase{"NoHost", "rfc2217://:7000", nullptr, 0, "names no host"},
        AddressCase{"BadHostCharacters", "rfc2217://a b:7000", nullptr, 0, "is no host name"},
        AddressCase{"UserPart", "rfc2217://user@host:7000", nullptr, 0, "is no host name"},
        AddressCase{"UnclosedIpv6", "rfc2217://[::1:7000", nullptr, 0, "no closing ]"},
        AddressCase{"Ipv6WithoutPort", "rfc2217://[::1]", nullptr, 0, "names no port"},
        AddressCase{"OtherScheme", "telnet://host:23", nullptr, 0, "no network port"}),
    [](const ::testing::TestParamInfo<AddressCase>& info) { return info.param.name; });

TEST(NetworkAddresses, AreShownAsTheUserWritesThem) {
    EXPECT_EQ((NetworkAddress{"127.0.0.1", 7000}).text(), "rfc2217://127.0.0.1:7000");
    EXPECT_EQ((NetworkAddress{"::1", 7000}).text(), "rfc2217://[::1]:7000");
}

TEST(NetworkAddresses, AreToldFromDevicePaths) {
    EXPECT_TRUE(IsNetworkAddress("rfc2217://x:1"));
    EXPECT_TRUE(IsNetworkAddress("Rfc2217://x:1"));
    EXPECT_FALSE(IsNetworkAddress("/dev/ttyUSB0"));
    EXPECT_FALSE(IsNetworkAddress("rfc2217:/x:1"));
}

}  // namespace
}  // namespace lg::host::rfc2217
