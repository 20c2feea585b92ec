// The look of a scene, read from its settings.

#include "engine/render/RenderSettings.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The expected values come from a default-constructed object, so the test holds whatever the
// defaults are.
TEST(RenderSettingsTest, MissingKeysKeepTheDefaults) {
    CaptureLogSink log;
    RenderSettings defaults;
    RenderSettings read = RenderSettings::FromSceneSettings(Json::object(), "Level");
    EXPECT_EQ(read.skyTopColor, defaults.skyTopColor);
    EXPECT_EQ(read.fogEnd, defaults.fogEnd);
    EXPECT_EQ(read.sunDirection, defaults.sunDirection);
    EXPECT_TRUE(log.Errors().empty());
}

TEST(RenderSettingsTest, ReadsEveryKey) {
    CaptureLogSink log;
    // Colours come in three forms: hex text, three numbers, and four numbers with alpha; without
    // an alpha they are expected to read as opaque. No field is compared for gravity, but the
    // error check at the end requires that the key raise no complaint.
    Json settings = Json::parse(R"({
        "skyTopColor": "#0000ff", "skyHorizonColor": [1, 1, 1],
        "sunDirection": [0, -1, 0], "sunColor": [1, 0.5, 0.25], "sunIntensity": 2,
        "ambientSkyColor": "#336699", "ambientGroundColor": [0.1, 0.2, 0.3, 1],
        "fog": false, "fogColor": "#00ff00", "fogStart": 10, "fogEnd": 20,
        "gravity": [0, -9.81, 0]
    })");
    RenderSettings read = RenderSettings::FromSceneSettings(settings, "Level");
    EXPECT_EQ(read.skyTopColor, (Color{0, 0, 1, 1}));
    EXPECT_EQ(read.skyHorizonColor, (Color{1, 1, 1, 1}));
    EXPECT_EQ(read.sunDirection, (Vector3{0, -1, 0}));
    EXPECT_EQ(read.sunColor, (Color{1, 0.5f, 0.25f, 1}));
    EXPECT_EQ(read.sunIntensity, 2.0f);
    // Hex 66 is 102, and 102 / 255 is 0.4; the tolerance allows for float rounding.
    EXPECT_NEAR(read.ambientSkyColor.g, 0.4f, 1e-3f);
    EXPECT_EQ(read.ambientGroundColor, (Color{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_FALSE(read.fog);
    EXPECT_EQ(read.fogColor, (Color{0, 1, 0, 1}));
    EXPECT_EQ(read.fogStart, 10.0f);
    EXPECT_EQ(read.fogEnd, 20.0f);
    // The streamed part is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// The name becomes part of the gtest test name, so it must be unique and free of spaces and
// punctuation.
struct BadCase {
    const char* name;
    const char* settings;
    const char* key;  // named in the error line
};

class BadSettingTest : public testing::TestWithParam<BadCase> {};

TEST_P(BadSettingTest, IsAnErrorAndKeepsTheDefault) {
    const BadCase& c = GetParam();
    CaptureLogSink log;
    RenderSettings defaults;
    RenderSettings read = RenderSettings::FromSceneSettings(Json::parse(c.settings), "Level");
    // ASSERT, since the lines below index the first error. Exactly one is allowed, so a bad value
    // may not set off a second complaint.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("Scene \"Level\""), std::string::npos) << log.Errors()[0];
    // The key is searched for with its quotes, so a longer key that contains it does not match.
    EXPECT_NE(log.Errors()[0].find(std::string("\"") + c.key + "\""), std::string::npos)
        << log.Errors()[0];
    // These five fields cover every key that the cases set, so each case also shows that its
    // neighbours were left alone.
    EXPECT_EQ(read.skyTopColor, defaults.skyTopColor);
    EXPECT_EQ(read.sunDirection, defaults.sunDirection);
    EXPECT_EQ(read.fogStart, defaults.fogStart);
    EXPECT_EQ(read.fogEnd, defaults.fogEnd);
    EXPECT_EQ(read.sunIntensity, defaults.sunIntensity);
}

// The fog distances stand or fall together: a start of 50 with an end of 10 must restore both
// defaults. A start of 700 alone is reported against fogEnd, though the settings do not mention
// it. When the start is not a number, the end of 10 is dropped too, with the one error naming
// fogStart.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSettingTest,
    testing::Values(BadCase{"ColourNotAColour", R"({"skyTopColor": "blue"})", "skyTopColor"},
                    BadCase{"NumberAsText", R"({"sunIntensity": "bright"})", "sunIntensity"},
                    BadCase{"ShortVector", R"({"sunDirection": [0, -1]})", "sunDirection"},
                    BadCase{"ZeroSunDirection", R"({"sunDirection": [0, 0, 0]})", "sunDirection"},
                    BadCase{"FogEndsBeforeItStarts", R"({"fogStart": 50, "fogEnd": 10})", "fogEnd"},
                    BadCase{"FogStartPastTheDefaultEnd", R"({"fogStart": 700})", "fogEnd"},
                    BadCase{"FogStartNotANumber", R"({"fogStart": true, "fogEnd": 10})",
                            "fogStart"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
