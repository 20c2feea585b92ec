// The device language: from a setting, or from the locale the environment gives.

#include "engine/platform/DeviceInfo.h"
#include "engine/platform/PlatformSettings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace engine;

namespace {

// Checks how the device language is worked out, and when a device counts as a phone. Tables of
// locale strings and of environment variables drive the parameterised tests, which compare
// language names rather than enum values. The environment reaches the code as a lookup function,
// so these cases depend on the variables in a row and not on the machine's own. The last tests add
// settings, which win over the environment, and which throw when a value cannot be read.
struct LocaleCase {
    const char* locale;
    const char* language;
};

class LocaleLanguageTest : public testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleLanguageTest, NamesTheLanguage) {
    EXPECT_STREQ(SystemLanguageName(LanguageFromLocale(GetParam().locale)), GetParam().language);
}

// What follows the dot or the @ leaves the language unchanged: tr_TR and tr_TR.ISO-8859-9 are both
// Turkish. Chinese is the case where the territory or script matters: CN and SG give simplified,
// TW, HK and Hant traditional, and a bare zh plain Chinese. Letter case is ignored, as JA_jp
// shows. C and POSIX count as English, while a language without a value of its own, such as cy,
// gives Unknown.
INSTANTIATE_TEST_SUITE_P(
    Locales, LocaleLanguageTest,
    testing::Values(
        LocaleCase{"ja_JP.UTF-8", "Japanese"}, LocaleCase{"tr_TR", "Turkish"},
        LocaleCase{"tr_TR.ISO-8859-9", "Turkish"}, LocaleCase{"en_GB.UTF-8", "English"},
        LocaleCase{"de_AT@euro", "German"}, LocaleCase{"pt_BR", "Portuguese"},
        LocaleCase{"nb_NO.UTF-8", "Norwegian"}, LocaleCase{"nn_NO", "Norwegian"},
        LocaleCase{"sr_RS@latin", "SerboCroatian"}, LocaleCase{"hr_HR", "SerboCroatian"},
        LocaleCase{"he_IL", "Hebrew"}, LocaleCase{"iw_IL", "Hebrew"}, LocaleCase{"hi_IN", "Hindi"},
        LocaleCase{"fo_FO", "Faroese"}, LocaleCase{"eu_ES", "Basque"},
        LocaleCase{"uk_UA.UTF-8", "Ukrainian"}, LocaleCase{"zh_CN.UTF-8", "ChineseSimplified"},
        LocaleCase{"zh_SG", "ChineseSimplified"}, LocaleCase{"zh_TW.UTF-8", "ChineseTraditional"},
        LocaleCase{"zh_HK.BIG5-HKSCS", "ChineseTraditional"},
        LocaleCase{"zh-Hant", "ChineseTraditional"}, LocaleCase{"zh", "Chinese"},
        LocaleCase{"JA_jp", "Japanese"}, LocaleCase{"C", "English"},
        LocaleCase{"C.UTF-8", "English"}, LocaleCase{"POSIX", "English"}, LocaleCase{"", "English"},
        LocaleCase{"cy_GB", "Unknown"}, LocaleCase{"tlh", "Unknown"}));

// The loop relies on Unknown being the last value and on the values running from 0 without gaps; a
// value added after Unknown would go untested. Two values sharing one name would fail here, since
// a name can read back to only one of them.
TEST(SystemLanguageTest, EveryNameReadsBackToItsValue) {
    for (int i = 0; i <= static_cast<int>(SystemLanguage::Unknown); ++i) {
        auto language = static_cast<SystemLanguage>(i);
        EXPECT_EQ(SystemLanguageFromName(SystemLanguageName(language)), language);
    }
    EXPECT_EQ(SystemLanguageFromName("japanese"), SystemLanguage::Japanese);
    // A name that is not in the list gives no value at all, which keeps it apart from the real
    // value Unknown.
    EXPECT_EQ(SystemLanguageFromName("Klingon"), std::nullopt);
}

struct EnvironmentCase {
    std::map<std::string, std::string> variables;
    const char* language;
};

class EnvironmentLanguageTest : public testing::TestWithParam<EnvironmentCase> {};

TEST_P(EnvironmentLanguageTest, TakesTheFirstOfLcAllLcMessagesAndLang) {
    const auto& variables = GetParam().variables;
    // A variable missing from the row gives nullptr, as getenv does for an unset one. The returned
    // pointer belongs to the map in the test parameter, which outlives the call.
    DeviceInfo::Environment environment = [&](const char* name) -> const char* {
        auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
    };
    DeviceInfo device = DeviceInfo::FromSettings(PlatformSettings(), environment);
    EXPECT_STREQ(device.systemLanguageName(), GetParam().language);
}

// Each row adds a stronger variable to see it win: LC_MESSAGES beats LANG, and LC_ALL beats both.
// LC_CTYPE is not consulted, so ja_JP there still gives English.
INSTANTIATE_TEST_SUITE_P(
    Environments, EnvironmentLanguageTest,
    testing::Values(EnvironmentCase{{{"LANG", "ja_JP.UTF-8"}}, "Japanese"},
                    EnvironmentCase{{{"LANG", "ja_JP.UTF-8"}, {"LC_MESSAGES", "tr_TR"}}, "Turkish"},
                    EnvironmentCase{
                        {{"LANG", "ja_JP"}, {"LC_MESSAGES", "tr_TR"}, {"LC_ALL", "fr_FR"}},
                        "French"},
                    EnvironmentCase{{{"LANG", "ja_JP"}, {"LC_ALL", ""}}, "Japanese"},
                    EnvironmentCase{{{"LC_CTYPE", "ja_JP"}}, "English"},
                    EnvironmentCase{{}, "English"}));

TEST(DeviceInfoTest, TheLanguageSettingWinsOverTheEnvironment) {
    DeviceInfo::Environment japanese = [](const char*) { return "ja_JP.UTF-8"; };
    PlatformSettings settings;
    settings.Set("language", "Turkish");
    EXPECT_EQ(DeviceInfo::FromSettings(settings, japanese).systemLanguage(),
              SystemLanguage::Turkish);
    // An unknown language in the settings is an error; it does not fall back to the Japanese of
    // the environment.
    settings.Set("language", "Elvish");
    EXPECT_THROW(DeviceInfo::FromSettings(settings, japanese), SettingError);
}

TEST(DeviceInfoTest, APhoneOnlyWhenTheSettingSaysSo) {
    struct Case {
        const char* value;  // nullptr: not given
        bool phone;
    };
    for (Case c : {Case{nullptr, false}, Case{"true", true}, Case{"yes", true},
                   Case{"false", false}, Case{"0", false}}) {
        PlatformSettings settings;
        // The null case leaves the key out altogether, which tests the default.
        if (c.value) settings.Set("mobile", c.value);
        EXPECT_EQ(DeviceInfo::FromSettings(settings).isMobilePlatform(), c.phone)
            << (c.value ? c.value : "none");
        // Adding a language to the same settings must not change the answer about the phone.
        settings.Set("language", "Japanese");
        EXPECT_EQ(DeviceInfo::FromSettings(settings).isMobilePlatform(), c.phone);
    }
    // A value that reads as neither yes nor no throws instead of counting as false.
    PlatformSettings bad;
    bad.Set("mobile", "sometimes");
    EXPECT_THROW(DeviceInfo::FromSettings(bad), SettingError);
}

}  // namespace
