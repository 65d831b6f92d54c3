#include "platform/core/profile_document.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace lg {
namespace {

using namespace std::string_literals;

TEST(ProfileDocumentTest, SerialisesAnyTextBackUnchanged) {
    const std::string texts[] = {
        ""s,
        "\n"s,
        "[a]\r\nk=v\r\n"s,
        "[a]\nk=v"s,
        "mixed\r\nendings\nand\r\r\nstray\rreturns"s,
        "\0[a]\0=\0\n\xff\xfe garbage ]]] ==\n"s,
        std::string(100000, 'x') + "=" + std::string(100000, 'y'),
    };
    for (const std::string& text : texts) {
        EXPECT_EQ(ProfileDocument::Parse(text).Serialize(), text);
    }
}

struct FindCase {
    const char* name;
    std::string text;
    const char* section;
    const char* key;
    std::optional<std::string> expected;
};

class ProfileFindTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(ProfileFindTest, FindsTheValueAsWindowsReadsIt) {
    const FindCase& c = GetParam();
    EXPECT_EQ(ProfileDocument::Parse(c.text).Find(c.section, c.key), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileFindTest,
    ::testing::Values(
        FindCase{"SectionAndKeyIgnoreCase", "[Port One]\nDial number=1\n", "PORT one",
                 "Dial Number", "1"},
        FindCase{"ValueTrimmed", "[s]\n  key \t=   some value \t\n", "s", "key", "some value"},
        FindCase{"QuotesRemoved", "[s]\nk= \" padded \" \n", "s", "k", " padded "},
        FindCase{"LoneQuoteKept", "[s]\nk=\"abc\n", "s", "k", "\"abc"},
        FindCase{"SingleQuoteCharKept", "[s]\nk=\"\n", "s", "k", "\""},
        FindCase{"EmptyValue", "[s]\nk=\n", "s", "k", ""},
        FindCase{"CrLfNotPartOfValue", "[s]\r\nk=v\r\n", "s", "k", "v"},
        FindCase{"FirstSectionWins", "[s]\nk=1\n[S]\nk=2\nother=3\n", "s", "k", "1"},
        FindCase{"DuplicateSectionHidden", "[s]\nk=1\n[S]\nother=3\n", "s", "other", std::nullopt},
        FindCase{"FirstKeyWins", "[s]\nk=1\nK=2\n", "s", "k", "1"},
        FindCase{"KeyOfNextSectionNotSeen", "[a]\n[b]\nk=1\n", "a", "k", std::nullopt},
        FindCase{"KeyBeforeAnySectionIgnored", "k=1\n[s]\n", "s", "k", std::nullopt},
        FindCase{"CommentIgnored", "[s]\n;k=1\n", "s", ";k", std::nullopt},
        FindCase{"LineWithoutEqualsIgnored", "[s]\njust words\nk=2\n", "s", "just words",
                 std::nullopt},
        FindCase{"HeaderWithoutCloseBracket", "[s\nk=1\n", "s", "k", "1"},
        FindCase{"TextAfterHeaderIgnored", "[s] trailing\nk=1\n", "s", "k", "1"},
        FindCase{"EqualsInValueKept", "[s]\nk=a=b\n", "s", "k", "a=b"},
        FindCase{"NoFinalNewline", "[s]\nk=last", "s", "k", "last"},
        FindCase{"NulBytesInValue", "[s]\nk=a\0b\n"s, "s", "k", "a\0b"s}),
    [](const auto& info) { return std::string(info.param.name); });

struct SetCase {
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    const char* value;
    std::string after;
};

class ProfileSetTest : public ::testing::TestWithParam<SetCase> {};

TEST_P(ProfileSetTest, ChangesOnlyWhatItMust) {
    const SetCase& c = GetParam();
    ProfileDocument doc = ProfileDocument::Parse(c.before);
    ASSERT_TRUE(doc.Set(c.section, c.key, c.value));
    EXPECT_EQ(doc.Serialize(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileSetTest,
    ::testing::Values(
        SetCase{"EmptyDocument", "", "s", "k", "v", "[s]\nk=v\n"},
        SetCase{"ChangedKeyKeepsPlaceAndSpacing", "[s]\na = 1\nb=2\n", "S", "A", "9",
                "[s]\na = 9\nb=2\n"},
        SetCase{"ChangedQuotedValue", "[s]\nk=\"old\"\n", "s", "k", "new", "[s]\nk=new\n"},
        SetCase{"NewKeyAfterLastKeyOfSection", "[a]\nx=1\n; note\ny=2\n\n; about b\n[b]\nz=3\n",
                "a", "new", "4", "[a]\nx=1\n; note\ny=2\nnew=4\n\n; about b\n[b]\nz=3\n"},
        SetCase{"NewKeyInSectionWithoutKeys", "[a]\n\n[b]\n", "a", "k", "1", "[a]\nk=1\n\n[b]\n"},
        SetCase{"NewKeyAtEndWithoutFinalNewline", "[a]\nx=1", "a", "y", "2", "[a]\nx=1\ny=2\n"},
        SetCase{"NewSectionAtEnd", "[a]\nx=1\n", "b", "y", "2", "[a]\nx=1\n\n[b]\ny=2\n"},
        SetCase{"NewSectionAfterBlankLine", "[a]\nx=1\n\n", "b", "y", "2",
                "[a]\nx=1\n\n[b]\ny=2\n"},
        SetCase{"CrLfFileKeepsCrLf", "[a]\r\nx=1\r\n", "b", "y", "2",
                "[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n"},
        SetCase{"DuplicateSectionWritesFirst", "[s]\nk=1\n[s]\nk=2\n", "s", "j", "3",
                "[s]\nk=1\nj=3\n[s]\nk=2\n"},
        SetCase{"GarbageAroundKept", "\xff\0junk\n[s]\n=no key\nk=1\n"s, "s", "k", "2",
                "\xff\0junk\n[s]\n=no key\nk=2\n"s}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProfileDocumentTest, RefusesWhatCannotBeStoredOnOneLine) {
    const std::string text = "[s]\nk=1\n";
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    const Case refused[] = {
        {"s", "k", "1\n[other]"}, {"s", "k", "a\rb"}, {"s", "a=b", "1"}, {"s]x", "k", "1"},
        {"", "k", "1"},           {"s", " ", "1"},    {"s", ";k", "1"},  {"s", "[k", "1"},
    };
    for (const Case& c : refused) {
        ProfileDocument doc = ProfileDocument::Parse(text);
        EXPECT_FALSE(doc.Set(c.section, c.key, c.value)) << c.section << "/" << c.key;
        EXPECT_EQ(doc.Serialize(), text);
    }
}

TEST(ProfileDocumentTest, ReportsWhetherASetChangedTheText) {
    ProfileDocument doc = ProfileDocument::Parse("[s]\nk=1\n");
    ASSERT_TRUE(doc.Set("s", "k", "1"));
    EXPECT_FALSE(doc.lastSetChanged());
    ASSERT_TRUE(doc.Set("s", "k", "2"));
    EXPECT_TRUE(doc.lastSetChanged());
}

TEST(ProfileIntTest, ReadsLeadingSignedDecimalAsSixteenBits) {
    const std::pair<const char*, std::int16_t> cases[] = {
        {"-3", -3},       {"+7", 7},         {"12abc", 12}, {"abc", 0},
        {"", 0},          {"-", 0},          {"  5", 5},    {"$FF", 0},
        {"32767", 32767}, {"40000", -25536}, {"65536", 0},  {"-32768", -32768},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(ParseProfileInt(text), expected) << text;
    }
}

}  // namespace
}  // namespace lg
