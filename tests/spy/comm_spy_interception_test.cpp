// The interceptions seen from outside: the entry bytes of ReadComm and WriteComm in the code
// space, and programs calling the comm API while the spy holds them.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "platform/comm_api.h"
#include "platform/core/system_code_space.h"
#include "spy/comm_spy.h"
#include "spy/scripted_comm_driver.h"

namespace lg {
namespace {

using Entry = std::array<std::uint8_t, kPatchSize>;

class CommSpyInterceptionTest : public ::testing::Test {
  protected:
    CommSpyInterceptionTest() {
        shared.state.PortNumber = 2;
        readOriginal = entryBytes(readEntry());
        writeOriginal = entryBytes(writeEntry());
    }

    FarPtr readEntry() const { return code.GetProcAddress("USER", "READCOMM"); }
    FarPtr writeEntry() const { return code.GetProcAddress("USER", "WRITECOMM"); }

    Entry entryBytes(FarPtr entry) const {
        Entry bytes{};
        for (std::size_t i = 0; i < kPatchSize; ++i) {
            bytes[i] = code.ReadByte(entry.selector, static_cast<std::uint16_t>(entry.offset + i));
        }
        return bytes;
    }

    static Entry jumpTo(FarPtr to) {
        return {kFarJumpOpcode, static_cast<std::uint8_t>(to.offset & 0xFF),
                static_cast<std::uint8_t>(to.offset >> 8),
                static_cast<std::uint8_t>(to.selector & 0xFF),
                static_cast<std::uint8_t>(to.selector >> 8)};
    }

    std::int16_t programReads(std::int16_t id, std::string reply, std::uint8_t* into) {
        driver.replies.push_back({std::move(reply), {}});
        return comm.ReadComm(id, into, 64);
    }

    SystemCodeSpace code;
    test::ScriptedCommDriver driver;
    CommApi comm{driver, code};
    SharedRecord shared;
    std::unique_ptr<CommSpy> spy = std::make_unique<CommSpy>(code, shared);
    Entry readOriginal{};
    Entry writeOriginal{};
};

TEST_F(CommSpyInterceptionTest, UsersShareOneJumpUntilTheLastRelease) {
    const FarPtr segment = readEntry();
    for (int user = 0; user < 3; ++user) EXPECT_TRUE(spy->InstallRead());

    const CommInterception& record = spy->readRecord();
    EXPECT_EQ(record.useCount, 3);
    EXPECT_EQ(record.patched, 1);
    EXPECT_EQ(entryBytes(readEntry()), jumpTo(record.replacement));
    // Had the jump been written again, the saved bytes would be the jump itself.
    EXPECT_EQ(record.savedBytes, readOriginal);
    EXPECT_EQ(code.AliasCount(), 1);
    EXPECT_EQ(code.FixCount(segment.selector), 1);

    spy->ReleaseRead();
    spy->ReleaseRead();
    EXPECT_EQ(record.useCount, 1);
    EXPECT_EQ(entryBytes(readEntry()), jumpTo(record.replacement));

    spy->ReleaseRead();
    EXPECT_EQ(record.useCount, 0);
    EXPECT_EQ(record.patched, 0);
    EXPECT_EQ(entryBytes(readEntry()), readOriginal);
    EXPECT_EQ(code.AliasCount(), 0);
    EXPECT_EQ(code.FixCount(segment.selector), 0);
    EXPECT_EQ(entryBytes(writeEntry()), writeOriginal);
}

TEST_F(CommSpyInterceptionTest, ReleaseOfAnUninstalledRecordChangesNothing) {
    spy->ReleaseRead();
    spy->ReleaseWrite();
    spy->ReleaseAll();

    EXPECT_EQ(spy->readRecord().useCount, 0);
    EXPECT_EQ(spy->writeRecord().useCount, 0);
    EXPECT_EQ(entryBytes(readEntry()), readOriginal);
    EXPECT_EQ(entryBytes(writeEntry()), writeOriginal);
    EXPECT_EQ(code.AliasCount(), 0);
    EXPECT_EQ(code.FixCount(readEntry().selector), 0);
}

TEST_F(CommSpyInterceptionTest, SecondCopyFindsTheJumpAndPatchesNothing) {
    ASSERT_TRUE(spy->InstallRead());
    ASSERT_TRUE(spy->InstallWrite());
    const Entry readJump = entryBytes(readEntry());
    const Entry writeJump = entryBytes(writeEntry());
    {
        SharedRecord otherShared;
        otherShared.state.PortNumber = 2;
        CommSpy secondCopy(code, otherShared);
        EXPECT_FALSE(secondCopy.InstallRead());
        EXPECT_FALSE(secondCopy.InstallWrite());
        EXPECT_EQ(secondCopy.readRecord().useCount, 0);
        EXPECT_EQ(secondCopy.readRecord().patched, 0);
        EXPECT_EQ(entryBytes(readEntry()), readJump);
        EXPECT_EQ(entryBytes(writeEntry()), writeJump);
        EXPECT_EQ(code.AliasCount(), 2);
        EXPECT_EQ(code.FixCount(readEntry().selector), 2);

        std::uint8_t buffer[64] = {};
        programReads(1, "abc", buffer);
        EXPECT_EQ(otherShared.spy.receivedCount, 0);
    }
    // The second copy's end leaves the first copy's jumps alone.
    EXPECT_EQ(entryBytes(readEntry()), readJump);
    EXPECT_EQ(entryBytes(writeEntry()), writeJump);
    std::uint8_t buffer[64] = {};
    programReads(1, "abc", buffer);
    EXPECT_EQ(shared.spy.receivedCount, 6);
}

TEST_F(CommSpyInterceptionTest, EntriesAreAsBeforeAfterReleaseAll) {
    for (int user = 0; user < 3; ++user) ASSERT_TRUE(spy->InstallRead());
    ASSERT_TRUE(spy->InstallWrite());
    std::uint8_t buffer[64] = {};
    programReads(1, "CONNECT 9600\r", buffer);
    comm.WriteComm(1, buffer, 4);

    spy->ReleaseAll();

    EXPECT_EQ(entryBytes(readEntry()), readOriginal);
    EXPECT_EQ(entryBytes(writeEntry()), writeOriginal);
    EXPECT_EQ(spy->readRecord().useCount, 0);
    EXPECT_EQ(spy->writeRecord().useCount, 0);
    EXPECT_EQ(code.AliasCount(), 0);
    EXPECT_EQ(code.FixCount(readEntry().selector), 0);
}

TEST_F(CommSpyInterceptionTest, EntriesAreAsBeforeAfterTheSpyEnds) {
    ASSERT_TRUE(spy->InstallRead());
    ASSERT_TRUE(spy->InstallRead());
    ASSERT_TRUE(spy->InstallWrite());

    spy.reset();

    EXPECT_EQ(entryBytes(readEntry()), readOriginal);
    EXPECT_EQ(entryBytes(writeEntry()), writeOriginal);
    EXPECT_EQ(code.AliasCount(), 0);
    EXPECT_EQ(code.FixCount(readEntry().selector), 0);
    // Programs go on reaching the driver.
    std::uint8_t buffer[64] = {};
    EXPECT_EQ(programReads(1, "OK\r\n", buffer), 4);
}

TEST_F(CommSpyInterceptionTest, CallersGetTheDriverResultAndDataUnchanged) {
    ASSERT_TRUE(spy->InstallRead());
    ASSERT_TRUE(spy->InstallWrite());
    shared.state.dialHook = true;
    shared.state.dialArmed = true;
    shared.settings.DialNumber = 1;

    std::uint8_t buffer[64] = {};
    EXPECT_EQ(programReads(1, "atdt555\r", buffer), 8);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 8), "atdt555\r");
    EXPECT_EQ(shared.spy.dialString, "555");

    const std::uint8_t sent[] = {'A', 'T', '\r'};
    EXPECT_EQ(comm.WriteComm(1, sent, 3), 3);
    ASSERT_EQ(driver.writes.size(), 1u);
    EXPECT_EQ(driver.writes[0].bytes, "AT\r");
    EXPECT_EQ(driver.writes[0].id, 1);
    EXPECT_EQ(shared.spy.sentCount, 3);

    // Between calls the jumps are back in place.
    EXPECT_EQ(entryBytes(readEntry()), jumpTo(spy->readRecord().replacement));
    EXPECT_EQ(entryBytes(writeEntry()), jumpTo(spy->writeRecord().replacement));
}

TEST_F(CommSpyInterceptionTest, ThousandsOfCallsLaterBothInterceptionsStillCount) {
    // Byte counting holds WriteComm for the whole run while each call installs and releases
    // the ReadComm captures.
    ASSERT_TRUE(spy->InstallWrite());
    for (int call = 0; call < 20000; ++call) {
        ASSERT_TRUE(spy->InstallRead()) << "call " << call;
        spy->ReleaseRead();
    }
    ASSERT_TRUE(spy->InstallRead());
    std::uint8_t buffer[64] = {};
    programReads(1, "abc", buffer);
    const std::uint8_t sent[] = {'A', 'T', '\r'};
    comm.WriteComm(1, sent, 3);
    comm.WriteComm(1, sent, 3);
    EXPECT_EQ(shared.spy.receivedCount, 3);
    EXPECT_EQ(shared.spy.sentCount, 6);
    EXPECT_EQ(entryBytes(writeEntry()), jumpTo(spy->writeRecord().replacement));
    spy->ReleaseAll();
    EXPECT_EQ(entryBytes(readEntry()), readOriginal);
    EXPECT_EQ(entryBytes(writeEntry()), writeOriginal);
    EXPECT_EQ(code.AliasCount(), 0);
}

TEST(CommSpyWithoutCommApi, InstallFailsWhenThereIsNoFunctionToIntercept) {
    SystemCodeSpace code;
    SharedRecord shared;
    CommSpy spy(code, shared);
    EXPECT_FALSE(spy.InstallRead());
    EXPECT_FALSE(spy.InstallWrite());
    EXPECT_EQ(spy.readRecord().useCount, 0);
    EXPECT_EQ(code.AliasCount(), 0);
}

}  // namespace
}  // namespace lg
