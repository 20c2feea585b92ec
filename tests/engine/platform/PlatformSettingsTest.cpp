// The `--platform KEY=VALUE` settings: reading items and values, and the errors they give.

#include "engine/platform/PlatformSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace engine;
using testing::HasSubstr;

namespace {

// Checks the settings store that the platform services read their configuration from. Items come
// in as KEY=VALUE text through Add or Parse, or as ready pairs through Set, and are kept as
// strings. They are interpreted when a typed getter asks for them, so a bad boolean or number goes
// in without complaint and throws SettingError on reading. A getter's fallback stands in for a
// missing key and does not cover up a value that cannot be read.
struct ItemCase {
    const char* item;
    const char* key;  // nullptr: the item is malformed
    const char* value;
};

class SettingItemTest : public testing::TestWithParam<ItemCase> {};

TEST_P(SettingItemTest, SplitsAtTheFirstEquals) {
    const ItemCase& c = GetParam();
    PlatformSettings settings;
    if (!c.key) {
        // Caught by hand, since the message has to be examined too: it should quote the item so
        // that the user can find it on the command line.
        try {
            settings.Add(c.item);
            FAIL() << "accepted " << c.item;
        } catch (const SettingError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.item));
        }
        // A malformed case has no key or value to look up, so the checks below would be handed
        // null pointers.
        return;
    }
    settings.Add(c.item);
    EXPECT_TRUE(settings.Has(c.key));
    EXPECT_EQ(settings.GetString(c.key), c.value);
    EXPECT_EQ(settings.values().size(), 1u);
}

// The first equals sign ends the key, so note=a=b keeps "a=b" as its value. An empty value is
// allowed and an empty key is not. Spaces may stand in the value but not in the key, and a key
// nobody knows is kept.
INSTANTIATE_TEST_SUITE_P(Items, SettingItemTest,
                         testing::Values(ItemCase{"language=Japanese", "language", "Japanese"},
                                         ItemCase{"player=", "player", ""},
                                         ItemCase{"player=Ada Lovelace", "player", "Ada Lovelace"},
                                         ItemCase{"note=a=b", "note", "a=b"},
                                         ItemCase{"future_key=7", "future_key", "7"},
                                         ItemCase{"language", nullptr, nullptr},
                                         ItemCase{"=Japanese", nullptr, nullptr},
                                         ItemCase{"", nullptr, nullptr},
                                         ItemCase{"sign in=true", nullptr, nullptr}));

TEST(PlatformSettingsTest, ParsesEveryItemAndALaterOneWins) {
    // The key ad appears twice, and the later "never" replaces "fail".
    PlatformSettings settings =
        PlatformSettings::Parse({"ad=fail", "ad_delay=1.5", "signed_in=true", "ad=never"});
    EXPECT_EQ(settings.GetString("ad"), "never");
    EXPECT_DOUBLE_EQ(settings.GetDouble("ad_delay", 0), 1.5);
    EXPECT_TRUE(settings.GetBool("signed_in", false));
    EXPECT_EQ(settings.GetString("missing", "fallback"), "fallback");
    // One malformed item fails the whole list, including the good item before it.
    EXPECT_THROW(PlatformSettings::Parse({"ad=fail", "oops"}), SettingError);
}

struct BoolCase {
    const char* text;
    int expected;  // 1 true, 0 false, -1 an error
};

class SettingBoolTest : public testing::TestWithParam<BoolCase> {};

TEST_P(SettingBoolTest, ReadsTheUsualSpellings) {
    PlatformSettings settings;
    settings.Set("signed_in", GetParam().text);
    if (GetParam().expected < 0) {
        // The fallback is true here, yet a value that is present but unreadable must throw and not
        // quietly turn into it.
        EXPECT_THROW(settings.GetBool("signed_in", true), SettingError);
    } else {
        // The fallback is the opposite of the expected answer: false where 1 is expected, true
        // where 0 is. A getter that ignored the text and returned its fallback would fail in every
        // case.
        EXPECT_EQ(settings.GetBool("signed_in", GetParam().expected == 0),
                  GetParam().expected == 1);
    }
}

// Letter case does not matter, but numbers other than 0 and 1 are errors, and so is an empty
// value.
INSTANTIATE_TEST_SUITE_P(Values, SettingBoolTest,
                         testing::Values(BoolCase{"true", 1}, BoolCase{"True", 1}, BoolCase{"1", 1},
                                         BoolCase{"yes", 1}, BoolCase{"on", 1},
                                         BoolCase{"false", 0}, BoolCase{"FALSE", 0},
                                         BoolCase{"0", 0}, BoolCase{"no", 0}, BoolCase{"off", 0},
                                         BoolCase{"", -1}, BoolCase{"maybe", -1},
                                         BoolCase{"2", -1}));

TEST(PlatformSettingsTest, NumbersMustBeWholeAndFinite) {
    PlatformSettings settings;
    // Parsers such as strtod take several of these: they skip the leading space, stop quietly at
    // the "s" and read nan and inf. The getter must refuse them all.
    for (const char* bad : {"", "two", "1.5s", "nan", "inf", " 1"}) {
        settings.Set("ad_delay", bad);
        EXPECT_THROW(settings.GetDouble("ad_delay", 0), SettingError) << bad;
    }
    // Negative numbers pass, because the getter knows nothing of ranges; a service that needs a
    // delay of zero or more has to check that itself.
    settings.Set("ad_delay", "-0.25");
    EXPECT_DOUBLE_EQ(settings.GetDouble("ad_delay", 0), -0.25);
    EXPECT_DOUBLE_EQ(settings.GetDouble("ad_seconds", 5), 5);
}

TEST(PlatformSettingsTest, ChoicesNameTheAllowedValues) {
    PlatformSettings settings;
    EXPECT_EQ(settings.GetChoice("ad", {"complete", "fail", "never"}, "complete"), "complete");
    settings.Set("ad", "fail");
    EXPECT_EQ(settings.GetChoice("ad", {"complete", "fail", "never"}, "complete"), "fail");
    // Choices are matched by exact case, unlike booleans, so "Fail" is not "fail".
    settings.Set("ad", "Fail");
    try {
        settings.GetChoice("ad", {"complete", "fail", "never"}, "complete");
        FAIL();
    } catch (const SettingError& error) {
        // The message shows the setting as it was given and the allowed values joined by bars,
        // which is enough to correct it.
        EXPECT_THAT(error.what(), HasSubstr("ad=Fail"));
        EXPECT_THAT(error.what(), HasSubstr("complete|fail|never"));
    }
}

}  // namespace
