#include "platform/posix/profile_ini.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "profile_test_dir.h"
#include "support/unprivileged.h"

namespace lg {
namespace {

using namespace std::string_literals;

class IniProfileTest : public test::ProfileTestDir {
  protected:
    IniProfile makeProfile() {
        return IniProfile(dir(), [this](const std::string& line) { reports.push_back(line); });
    }
    ino_t inodeOf(const std::string& name) {
        struct stat st {};
        ::stat(path(name).c_str(), &st);
        return st.st_ino;
    }

    std::vector<std::string> reports;
};

TEST_F(IniProfileTest, MissingFileGivesDefaultsCutToTheBuffer) {
    IniProfile profile = makeProfile();
    const std::string ini = path("LINEGLOW.INI");
    EXPECT_EQ(profile.GetPrivateProfileInt("s", "k", -7, ini), -7);
    EXPECT_EQ(profile.GetPrivateProfileString("s", "k", "default", 4, ini), "def");
    EXPECT_FALSE(exists("LINEGLOW.INI"));
}

TEST_F(IniProfileTest, ReadsStringsCutAndIntegersAsWindowsDoes) {
    writeFile("LINEGLOW.INI",
              "[s]\nlong=" + std::string(60, 'a') + "\nnum=-3\nword=abc\nquoted=\"  x  \"\n");
    IniProfile profile = makeProfile();
    const std::string ini = path("LINEGLOW.INI");
    EXPECT_EQ(profile.GetPrivateProfileString("s", "long", "", 50, ini), std::string(49, 'a'));
    EXPECT_EQ(profile.GetPrivateProfileString("s", "long", "", 0, ini), "");
    EXPECT_EQ(profile.GetPrivateProfileString("S", "QUOTED", "", 50, ini), "  x  ");
    EXPECT_EQ(profile.GetPrivateProfileInt("s", "num", 5, ini), -3);
    EXPECT_EQ(profile.GetPrivateProfileInt("s", "word", 5, ini), 0);
    EXPECT_EQ(profile.GetPrivateProfileInt("s", "absent", 5, ini), 5);
}

TEST_F(IniProfileTest, SaveKeepsAHandEditedFileAsItWas) {
    const std::string before =
        "; my settings, edited by hand\r\n"
        "[Other Program]\r\n"
        "Unknown=keep me\r\n"
        "\r\n"
        "[LineglowMonitor on COM1]\r\n"
        "  LampLook = 2   \r\n"
        "; a comment between keys\r\n"
        "Mystery Key=42\r\n"
        "\r\n"
        "; trailing comment\r\n";
    writeFile("LINEGLOW.INI", before);
    {
        IniProfile profile = makeProfile();
        const std::string ini = path("LINEGLOW.INI");
        EXPECT_TRUE(
            profile.WritePrivateProfileString("lineglowmonitor on com1", "lamplook", "1", ini));
        EXPECT_TRUE(
            profile.WritePrivateProfileString("LineglowMonitor on COM1", "OnTop", "0", ini));
        EXPECT_TRUE(
            profile.WritePrivateProfileString("LineglowMonitor: Main", "Default Port", "1", ini));
        profile.Flush();
    }
    EXPECT_EQ(readFile("LINEGLOW.INI"),
              "; my settings, edited by hand\r\n"
              "[Other Program]\r\n"
              "Unknown=keep me\r\n"
              "\r\n"
              "[LineglowMonitor on COM1]\r\n"
              "  LampLook = 1\r\n"
              "; a comment between keys\r\n"
              "Mystery Key=42\r\n"
              "OnTop=0\r\n"
              "\r\n"
              "; trailing comment\r\n"
              "\r\n"
              "[LineglowMonitor: Main]\r\n"
              "Default Port=1\r\n");
    EXPECT_TRUE(reports.empty());
}

TEST_F(IniProfileTest, WritesStayInMemoryUntilFlush) {
    writeFile("LINEGLOW.INI", "[s]\nk=old\n");
    IniProfile profile = makeProfile();
    const std::string ini = path("LINEGLOW.INI");
    for (int i = 0; i < 50; ++i) {
        profile.WritePrivateProfileString("s", "key" + std::to_string(i), std::to_string(i), ini);
    }
    EXPECT_EQ(profile.GetPrivateProfileString("s", "key49", "", 50, ini), "49");
    EXPECT_EQ(readFile("LINEGLOW.INI"), "[s]\nk=old\n");

    profile.Flush();
    EXPECT_EQ(profile.GetPrivateProfileInt("s", "key49", 0, ini), 49);
    const std::string flushed = readFile("LINEGLOW.INI");
    EXPECT_NE(flushed.find("key0=0\nkey1=1\n"), std::string::npos);

    // Nothing changed since: neither an empty Flush nor rewriting the same value replaces it.
    const ino_t inode = inodeOf("LINEGLOW.INI");
    profile.WritePrivateProfileString("s", "key3", "3", ini);
    profile.Flush();
    EXPECT_EQ(inodeOf("LINEGLOW.INI"), inode);
}

TEST_F(IniProfileTest, DestructorFlushes) {
    {
        IniProfile profile = makeProfile();
        profile.WritePrivateProfileString("s", "k", "v", path("LINEGLOW.INI"));
    }
    EXPECT_EQ(readFile("LINEGLOW.INI"), "[s]\nk=v\n");
}

TEST_F(IniProfileTest, SeesEditsMadeByHandBetweenReads) {
    writeFile("LINEGLOW.INI", "[s]\nk=1\n");
    IniProfile profile = makeProfile();
    const std::string ini = path("LINEGLOW.INI");
    ASSERT_EQ(profile.GetPrivateProfileInt("s", "k", 0, ini), 1);
    writeFile("LINEGLOW.INI", "[s]\nk=2\n");  // same size, same second
    EXPECT_EQ(profile.GetPrivateProfileInt("s", "k", 0, ini), 2);
    writeFile("LINEGLOW.INI", "[s]\nk=345\n");
    EXPECT_EQ(profile.GetPrivateProfileInt("s", "k", 0, ini), 345);
    // A write starts from the edited text, not from the copy read before it.
    writeFile("LINEGLOW.INI", "[s]\nk=345\nadded=by hand\n");
    profile.WritePrivateProfileString("s", "k", "6", ini);
    profile.Flush();
    EXPECT_EQ(readFile("LINEGLOW.INI"), "[s]\nk=6\nadded=by hand\n");
}

TEST_F(IniProfileTest, FindsTheFileWithoutRegardToTheCaseOfItsName) {
    writeFile("lineglow.ini", "[s]\nk=1\n");
    writeFile("win.ini", "[ports]\nCOM1:=9600,n,8,1\n");
    IniProfile profile = makeProfile();
    const std::string ini = path("LINEGLOW.INI");
    EXPECT_EQ(profile.GetPrivateProfileInt("s", "k", 0, ini), 1);
    EXPECT_EQ(profile.GetProfileString("ports", "COM1:", "", 50), "9600,n,8,1");

    profile.WritePrivateProfileString("s", "k", "2", ini);
    profile.Flush();
    EXPECT_EQ(readFile("lineglow.ini"), "[s]\nk=2\n");
    EXPECT_FALSE(exists("LINEGLOW.INI"));
}

TEST_F(IniProfileTest, NewFileGetsTheNameAsGiven) {
    IniProfile profile = makeProfile();
    profile.WritePrivateProfileString("s", "k", "1", path("LINEGLOW.INI"));
    profile.Flush();
    EXPECT_TRUE(exists("LINEGLOW.INI"));
    EXPECT_FALSE(exists("lineglow.ini"));
}

TEST_F(IniProfileTest, GarbageFileKeepsEveryByteWhenAKeyIsAdded) {
    std::string garbage = "\x01\x02\0\0[unclosed\n"s;
    garbage += std::string(200000, 'Z') + "\n";  // a very long line
    garbage += "no equals sign here\n[s]\nk=1\n=\xff\xfe\n[s]\nk=2\nlast line without end";
    writeFile("LINEGLOW.INI", garbage);
    IniProfile profile = makeProfile();
    const std::string ini = path("LINEGLOW.INI");
    EXPECT_EQ(profile.GetPrivateProfileInt("s", "k", 0, ini), 1);
    profile.WritePrivateProfileString("new", "key", "v", ini);
    profile.Flush();
    EXPECT_EQ(readFile("LINEGLOW.INI"), garbage + "\n\n[new]\nkey=v\n");
}

TEST_F(IniProfileTest, UnreadableFileGivesDefaultsAndIsNeverReplaced) {
    std::filesystem::create_directory(path("LINEGLOW.INI"));
    IniProfile profile = makeProfile();
    const std::string ini = path("LINEGLOW.INI");
    EXPECT_EQ(profile.GetPrivateProfileInt("s", "k", 3, ini), 3);
    EXPECT_TRUE(profile.WritePrivateProfileString("s", "k", "4", ini));
    profile.Flush();
    profile.Flush();
    EXPECT_EQ(profile.GetPrivateProfileInt("s", "k", 3, ini), 4);
    EXPECT_TRUE(std::filesystem::is_directory(ini));
    EXPECT_EQ(reports,
              std::vector<std::string>{"lineglow: cannot write " + ini + ": Is a directory"});
}

TEST_F(IniProfileTest, UnwritableFolderIsReportedOnceAndValuesStayReadable) {
    writeFile("not-a-folder", "plain file");
    const std::string ini = path("not-a-folder/LINEGLOW.INI");
    IniProfile profile = makeProfile();
    EXPECT_TRUE(profile.WritePrivateProfileString("s", "k", "7", ini));
    profile.Flush();
    profile.WritePrivateProfileString("s", "j", "8", ini);
    profile.Flush();
    EXPECT_EQ(profile.GetPrivateProfileInt("s", "k", 0, ini), 7);
    EXPECT_EQ(profile.GetPrivateProfileInt("s", "j", 0, ini), 8);
    EXPECT_EQ(reports,
              std::vector<std::string>{"lineglow: cannot write " + ini + ": Not a directory"});
    EXPECT_EQ(readFile("not-a-folder"), "plain file");
}

// Permissions do not stop root: the save runs as a user they stop.
TEST_F(IniProfileTest, ReadOnlyFolderKeepsTheOldFile) {
    writeFile("LINEGLOW.INI", "[s]\nk=1\n");
    ::chmod(dir().c_str(), 0555);
    const std::string ini = path("LINEGLOW.INI");
    const test::UnprivilegedRun run = test::RunUnprivileged([&] {
        IniProfile profile = makeProfile();
        profile.WritePrivateProfileString("s", "k", "2", ini);
        profile.Flush();
        std::string said;
        for (const std::string& line : reports) said += line + "\n";
        return said;
    });
    ASSERT_TRUE(run.ran) << run.error;
    EXPECT_EQ(readFile("LINEGLOW.INI"), "[s]\nk=1\n");
    EXPECT_EQ(run.output, "lineglow: cannot write " + ini + ": Permission denied\n");
}

TEST_F(IniProfileTest, SymbolicLinkStaysALinkToTheUpdatedFile) {
    std::filesystem::create_directory(path("real"));
    writeFile("real/target.ini", "[s]\nk=1\n");
    std::filesystem::create_symlink("real/target.ini", path("LINEGLOW.INI"));
    IniProfile profile = makeProfile();
    profile.WritePrivateProfileString("s", "k", "2", path("LINEGLOW.INI"));
    profile.Flush();
    EXPECT_TRUE(std::filesystem::is_symlink(path("LINEGLOW.INI")));
    EXPECT_EQ(readFile("real/target.ini"), "[s]\nk=2\n");
}

TEST_F(IniProfileTest, RefusedValueIsNotRecorded) {
    IniProfile profile = makeProfile();
    const std::string ini = path("LINEGLOW.INI");
    EXPECT_FALSE(profile.WritePrivateProfileString("s", "k", "1\n[injected]", ini));
    profile.Flush();
    EXPECT_FALSE(exists("LINEGLOW.INI"));
}

}  // namespace
}  // namespace lg
