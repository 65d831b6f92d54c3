// What the host says of its operating system: the kernel's release from procfs and the
// distribution's name from os-release, read below roots of the test's own.
#include <gtest/gtest.h>

#include "fake_sysfs.h"
#include "platform/host/system/kernel_release.h"
#include "platform/host/system/os_release.h"

namespace lg::host {
namespace {

struct NameCase {
    const char* name;
    const char* osRelease;
    const char* distribution;
};

const NameCase kNames[] = {
    {"pretty name",
     "NAME=\"Debian GNU/Linux\"\nVERSION=\"12 (bookworm)\"\n"
     "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n",
     "Debian GNU/Linux 12 (bookworm)"},
    {"single quotes and blanks round it", "  PRETTY_NAME='Alpine Linux v3.19'  \n",
     "Alpine Linux v3.19"},
    {"bare value", "PRETTY_NAME=Gentoo\n", "Gentoo"},
    {"name and version", "NAME=Fedora\nVERSION=\"39 (Workstation Edition)\"\n",
     "Fedora 39 (Workstation Edition)"},
    {"name alone", "NAME=\"Arch Linux\"\nID=arch\n", "Arch Linux"},
    {"an empty pretty name", "PRETTY_NAME=\"\"\nNAME=Void\n", "Void"},
    {"escapes in double quotes", "PRETTY_NAME=\"My \\\"own\\\" \\$ystem \\\\ 1\"\n",
     "My \"own\" $ystem \\ 1"},
    {"no escapes in single quotes", "PRETTY_NAME='a\\b'\n", "a\\b"},
    {"line ends of another system", "PRETTY_NAME=\"Win Line\"\r\nNAME=x\r\n", "Win Line"},
    {"comments and junk",
     "# PRETTY_NAME=\"commented\"\nnot a line\n=x\nname=lower\n"
     "PRETTY_NAME=\"Real\"\n",
     "Real"},
    {"control characters dropped", "PRETTY_NAME=\"Evil\x1b[2J\x07 OS\"\n", "Evil[2J OS"},
    {"a tab inside", "PRETTY_NAME=\"Tab\tOS\"\n", "TabOS"},
    {"the last of two", "PRETTY_NAME=First\nPRETTY_NAME=Second\n", "Second"},
    {"nothing named", "ID=debian\n", ""},
    {"empty file", "", ""},
};

class DistributionNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(DistributionNames, AsOsReleaseSaysIt) {
    EXPECT_EQ(DistributionName(GetParam().osRelease), GetParam().distribution);
}

INSTANTIATE_TEST_SUITE_P(OsRelease, DistributionNames, ::testing::ValuesIn(kNames),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });

TEST(OsRelease, EtcComesFirstThenUsrLibThenLinux) {
    test::FakeSysfs tree;
    EXPECT_EQ(ReadDistribution(tree.roots), "Linux") << "neither file";
    tree.osRelease(tree.roots.usrLib, "PRETTY_NAME=\"From usr/lib\"\n");
    EXPECT_EQ(ReadDistribution(tree.roots), "From usr/lib");
    tree.osRelease(tree.roots.etc, "PRETTY_NAME=\"From etc\"\n");
    EXPECT_EQ(ReadDistribution(tree.roots), "From etc");
    tree.osRelease(tree.roots.etc, "ID=unnamed\n");
    EXPECT_EQ(ReadDistribution(tree.roots), "Linux") << "etc's file counts, named or not";
}

TEST(OsRelease, AnOsReleaseThatIsNoFileIsNotWaitedOn) {
    test::FakeSysfs tree;
    std::filesystem::create_directories(tree.roots.etc + "/os-release");  // a folder
    tree.osRelease(tree.roots.usrLib, "PRETTY_NAME=Fallback\n");
    EXPECT_EQ(ReadDistribution(tree.roots), "Fallback");
}

TEST(KernelRelease, FromProcfsElseFromUname) {
    test::FakeSysfs tree;
    EXPECT_EQ(ReadKernelRelease(tree.roots), KernelRelease()) << "no osrelease: uname's";
    tree.kernelRelease("6.1.0-18-amd64\n");
    EXPECT_EQ(ReadKernelRelease(tree.roots), "6.1.0-18-amd64");
    tree.kernelRelease("6.5.0\x1b[31m-evil\nsecond line\n");
    EXPECT_EQ(ReadKernelRelease(tree.roots), "6.5.0[31m-evil");
}

}  // namespace
}  // namespace lg::host
