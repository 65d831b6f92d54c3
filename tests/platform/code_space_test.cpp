// The code space that the comm API's patchable entries live in.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "platform/code_space.h"
#include "platform/comm_api.h"
#include "platform/core/system_code_space.h"
#include "support/quiet_comm_driver.h"

namespace lg {
namespace {

CommProc returning(std::int16_t value, int* calls = nullptr) {
    return [value, calls](std::int16_t, std::uint8_t*, std::int16_t) -> std::int16_t {
        if (calls) ++*calls;
        return value;
    };
}

void writeJump(CodeSpace& code, std::uint16_t alias, FarPtr at, FarPtr to) {
    const std::array<std::uint8_t, 5> jump{
        kFarJumpOpcode, static_cast<std::uint8_t>(to.offset & 0xFF),
        static_cast<std::uint8_t>(to.offset >> 8), static_cast<std::uint8_t>(to.selector & 0xFF),
        static_cast<std::uint8_t>(to.selector >> 8)};
    for (std::uint16_t i = 0; i < jump.size(); ++i) {
        ASSERT_TRUE(code.WriteByte(alias, static_cast<std::uint16_t>(at.offset + i), jump[i]));
    }
}

TEST(CodeSpaceTest, ExportsResolveWithoutRegardToCase) {
    SystemCodeSpace code;
    const FarPtr read = code.DefineFunction("USER", "READCOMM", returning(1));
    const FarPtr write = code.DefineFunction("USER", "WRITECOMM", returning(2));

    EXPECT_FALSE(read.isNull());
    EXPECT_NE(read, write);
    EXPECT_EQ(code.GetProcAddress("user", "ReadComm"), read);
    EXPECT_TRUE(code.GetProcAddress("USER", "OPENCOMM").isNull());
    // An unpatched entry does not start with a far jump.
    EXPECT_NE(code.ReadByte(read.selector, read.offset), kFarJumpOpcode);
}

TEST(CodeSpaceTest, CodeIsWrittenOnlyThroughADataAlias) {
    SystemCodeSpace code;
    const FarPtr entry = code.DefineFunction("USER", "READCOMM", returning(1));
    const std::uint8_t before = code.ReadByte(entry.selector, entry.offset);

    EXPECT_FALSE(code.WriteByte(entry.selector, entry.offset, 0x90));
    EXPECT_EQ(code.ReadByte(entry.selector, entry.offset), before);

    const std::uint16_t alias = code.AllocCStoDSAlias(entry.selector);
    ASSERT_NE(alias, 0);
    EXPECT_EQ(code.AliasCount(), 1);
    EXPECT_EQ(code.ReadByte(alias, entry.offset), before);
    EXPECT_TRUE(code.WriteByte(alias, entry.offset, 0x90));
    EXPECT_EQ(code.ReadByte(entry.selector, entry.offset), 0x90);

    EXPECT_EQ(code.FreeSelector(alias), 0);
    EXPECT_EQ(code.AliasCount(), 0);
    EXPECT_FALSE(code.WriteByte(alias, entry.offset, 0x91));
    EXPECT_EQ(code.FreeSelector(alias), alias);
    EXPECT_EQ(code.AllocCStoDSAlias(kThunkSelector), 0);
}

TEST(CodeSpaceTest, FixesAreCounted) {
    SystemCodeSpace code;
    const FarPtr entry = code.DefineFunction("USER", "READCOMM", returning(1));
    code.GlobalFix(entry.selector);
    code.GlobalFix(entry.selector);
    EXPECT_EQ(code.FixCount(entry.selector), 2);
    code.GlobalUnfix(entry.selector);
    code.GlobalUnfix(entry.selector);
    code.GlobalUnfix(entry.selector);
    EXPECT_EQ(code.FixCount(entry.selector), 0);
}

TEST(CodeSpaceTest, CallFarFollowsAFarJumpToAProcedureInstance) {
    SystemCodeSpace code;
    int nativeCalls = 0;
    const FarPtr entry = code.DefineFunction("USER", "READCOMM", returning(7, &nativeCalls));
    EXPECT_EQ(code.CallFar(entry, 0, nullptr, 0), 7);

    std::int16_t seenId = 0;
    std::int16_t seenSize = 0;
    const FarPtr instance = code.MakeProcInstance(
        [&](std::int16_t id, std::uint8_t*, std::int16_t size) -> std::int16_t {
            seenId = id;
            seenSize = size;
            return 42;
        });
    const std::uint16_t alias = code.AllocCStoDSAlias(entry.selector);
    writeJump(code, alias, entry, instance);

    EXPECT_EQ(code.CallFar(entry, 3, nullptr, 9), 42);
    EXPECT_EQ(seenId, 3);
    EXPECT_EQ(seenSize, 9);
    EXPECT_EQ(nativeCalls, 1);

    code.FreeProcInstance(instance);
    EXPECT_EQ(code.CallFar(entry, 3, nullptr, 9), IE_DEFAULT);
}

TEST(CodeSpaceTest, CallsWithNoCodeBehindThemFail) {
    SystemCodeSpace code;
    const FarPtr a = code.DefineFunction("USER", "A", returning(1));
    const FarPtr b = code.DefineFunction("USER", "B", returning(2));
    const std::uint16_t alias = code.AllocCStoDSAlias(a.selector);
    // Two entries jumping at each other must not run for ever.
    writeJump(code, alias, a, b);
    writeJump(code, alias, b, a);

    EXPECT_EQ(code.CallFar(a, 0, nullptr, 0), IE_DEFAULT);
    EXPECT_EQ(code.CallFar(FarPtr{}, 0, nullptr, 0), IE_DEFAULT);
    EXPECT_EQ(code.CallFar(FarPtr{0x0002, a.selector}, 0, nullptr, 0), IE_DEFAULT);
    EXPECT_EQ(code.CallFar(FarPtr{0xFFFF, a.selector}, 0, nullptr, 0), IE_DEFAULT);
}

TEST(CodeSpaceTest, AFullSegmentDefinesNoMoreFunctions) {
    SystemCodeSpace code;
    FarPtr last;
    int defined = 0;
    for (int i = 0; i < 200; ++i) {
        last = code.DefineFunction("TEST", "F" + std::to_string(i), returning(1));
        if (last.isNull()) break;
        ++defined;
    }
    EXPECT_TRUE(last.isNull());
    EXPECT_GT(defined, 2);
    EXPECT_TRUE(code.GetProcAddress("TEST", "F" + std::to_string(defined)).isNull());
    EXPECT_EQ(code.CallFar(code.GetProcAddress("TEST", "F0"), 0, nullptr, 0), 1);
}

TEST(CodeSpaceTest, FreedSelectorsAndInstancesAreGivenOutAgain) {
    SystemCodeSpace code;
    const FarPtr entry = code.DefineFunction("USER", "READCOMM", returning(1));
    // A monitor that runs for months installs and releases its interceptions thousands of times.
    for (int i = 0; i < 20000; ++i) {
        const std::uint16_t alias = code.AllocCStoDSAlias(entry.selector);
        ASSERT_NE(alias, 0) << "after " << i << " aliases";
        ASSERT_EQ(code.FreeSelector(alias), 0);
        const FarPtr instance = code.MakeProcInstance(returning(2));
        ASSERT_FALSE(instance.isNull()) << "after " << i << " instances";
        code.FreeProcInstance(instance);
    }
    EXPECT_EQ(code.AliasCount(), 0);
}

TEST(CodeSpaceTest, AProcedureMayFreeItsOwnInstance) {
    SystemCodeSpace code;
    const FarPtr entry = code.DefineFunction("USER", "READCOMM", returning(1));
    FarPtr self;
    const std::string answer = "a text that lives on the heap, not in the closure itself";
    self = code.MakeProcInstance(
        [&code, &self, answer](std::int16_t, std::uint8_t*, std::int16_t) -> std::int16_t {
            code.FreeProcInstance(self);
            return static_cast<std::int16_t>(answer.size());
        });
    const std::uint16_t alias = code.AllocCStoDSAlias(entry.selector);
    writeJump(code, alias, entry, self);

    EXPECT_EQ(code.CallFar(entry, 0, nullptr, 0), static_cast<std::int16_t>(answer.size()));
    EXPECT_EQ(code.CallFar(entry, 0, nullptr, 0), IE_DEFAULT);
}

TEST(CodeSpaceTest, ARunOfBytesReadsAndWritesAsByteByByte) {
    SystemCodeSpace code;
    const FarPtr entry = code.DefineFunction("USER", "READCOMM", returning(1));
    const std::uint16_t alias = code.AllocCStoDSAlias(entry.selector);
    const std::array<std::uint8_t, 5> jump{0xEA, 1, 2, 3, 4};

    std::array<std::uint8_t, 5> before{};
    code.ReadBytes(entry.selector, entry.offset, before);
    for (std::uint16_t i = 0; i < 5; ++i)
        EXPECT_EQ(before[i],
                  code.ReadByte(entry.selector, static_cast<std::uint16_t>(entry.offset + i)));

    code.WriteBytes(entry.selector, entry.offset, jump);  // a code selector writes nothing
    std::array<std::uint8_t, 5> after{};
    code.ReadBytes(alias, entry.offset, after);
    EXPECT_EQ(after, before);

    code.WriteBytes(alias, entry.offset, jump);
    code.ReadBytes(entry.selector, entry.offset, after);
    EXPECT_EQ(after, jump);

    // A run across the end of the segment: the bytes inside are written, the rest read as 0.
    std::uint16_t last = 0;
    while (code.ReadByte(alias, static_cast<std::uint16_t>(last + 1)) != 0) ++last;
    const std::uint16_t nearEnd = static_cast<std::uint16_t>(last - 1);
    code.WriteBytes(alias, nearEnd, jump);
    code.ReadBytes(alias, nearEnd, after);
    EXPECT_EQ(after, (std::array<std::uint8_t, 5>{0xEA, 1, 0, 0, 0}));
}

class RecordingDriver : public test::QuietCommDriver {
  public:
    int reads = 0;
    int writes = 0;
    std::int16_t ReadComm(std::int16_t, std::uint8_t*, std::int16_t size) override {
        ++reads;
        return size;
    }
    std::int16_t WriteComm(std::int16_t, const std::uint8_t*, std::int16_t size) override {
        ++writes;
        return size;
    }
};

TEST(CommApiEntryTest, ReadAndWriteGoThroughTheirPatchableEntries) {
    SystemCodeSpace code;
    RecordingDriver driver;
    CommApi comm(driver, code);
    EXPECT_EQ(comm.readCommEntry(), code.GetProcAddress("USER", "READCOMM"));
    EXPECT_EQ(comm.writeCommEntry(), code.GetProcAddress("USER", "WRITECOMM"));

    std::uint8_t buffer[4] = {};
    EXPECT_EQ(comm.ReadComm(0, buffer, 4), 4);
    EXPECT_EQ(comm.WriteComm(0, buffer, 3), 3);

    const FarPtr instance = code.MakeProcInstance(
        [](std::int16_t, std::uint8_t*, std::int16_t) -> std::int16_t { return -7; });
    const std::uint16_t alias = code.AllocCStoDSAlias(comm.readCommEntry().selector);
    writeJump(code, alias, comm.readCommEntry(), instance);
    EXPECT_EQ(comm.ReadComm(0, buffer, 4), -7);
    EXPECT_EQ(comm.WriteComm(0, buffer, 3), 3);
    EXPECT_EQ(driver.reads, 1);
    EXPECT_EQ(driver.writes, 2);
}

TEST(CommApiEntryTest, ACopiedApiStillReachesTheDriver) {
    SystemCodeSpace code;
    RecordingDriver driver;
    auto original = std::make_unique<CommApi>(driver, code);
    CommApi copy = *original;
    original.reset();

    std::uint8_t buffer[2] = {};
    EXPECT_EQ(copy.ReadComm(0, buffer, 2), 2);
    EXPECT_EQ(driver.reads, 1);
}

}  // namespace
}  // namespace lg
