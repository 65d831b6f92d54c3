// A descriptor number that passes from a file to the port (or from the port to a file), ended
// and made again in the ways programs do: the port's bytes are seen, the file's never are.
#include <gtest/gtest.h>

#include "spy_rig.h"
#include "support/pty_pair.h"

namespace lg {
namespace {

struct ReuseCase {
    const char* name;
    const char* way;  // descriptor_program's argument
};

class DescriptorReuseTest : public ::testing::TestWithParam<ReuseCase> {};

TEST_P(DescriptorReuseTest, ThePortsBytesAreSeenAndTheFilesAreNot) {
    test::PtyPair pty;
    ASSERT_TRUE(pty.ok());
    test::TempDir dir;
    const std::string runtime = test::PrivateFolder(dir);
    auto reader = test::ReaderFor(runtime, pty.slaveName());
    ASSERT_TRUE(reader);
    test::FarEnd far(pty.master(), false);
    test::Finished run = test::RunThroughSpy(
        runtime, {DESCRIPTOR_PROGRAM, GetParam().way, pty.slaveName(), dir.file("file")});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_TRUE(test::WaitFor([&] { return far.sent() == "ok"; })) << far.sent();
    EXPECT_EQ(dir.read("file"), "file");
    EXPECT_TRUE(test::WaitFor([&] { return reader->taken(spyring::kWrite).size() >= 2; }));
    EXPECT_EQ(reader->taken(spyring::kWrite), "ok");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DescriptorReuseTest,
    ::testing::Values(ReuseCase{"FcloseOfFdopen", "fclose"}, ReuseCase{"CloseRange", "close_range"},
                      ReuseCase{"Closefrom", "closefrom"}, ReuseCase{"Freopen", "freopen"},
                      ReuseCase{"Dup3", "dup3"}, ReuseCase{"PosixSpawnFileActions", "spawn"},
                      ReuseCase{"ExecWithCloseOnExec", "exec"},
                      ReuseCase{"PortThenFile", "port-then-file"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lg
