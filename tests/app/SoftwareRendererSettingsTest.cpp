// What the window asks of a software renderer before it opens: its settings go in the
// environment, and a value the player set there is kept.

#include "app/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Puts a variable back as it was when the test ends.
class SavedVariable {
public:
    explicit SavedVariable(const char* name) : name_(name) {
        if (const char* value = std::getenv(name)) before_ = value;
    }
    ~SavedVariable() {
        if (before_)
            setenv(name_, before_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> before_;
};

TEST(SoftwareRendererSettingsTest, SetWhenUnsetAndKeptWhenThePlayerSetThem) {
    struct Case {
        const char* variable;
        bool (*apply)();
        const char* ours;
    };
    const Case cases[] = {
        {"LP_NUM_THREADS", &app::Window::KeepSoftwareRendererToOneThread, "1"},
        {"LP_PERF", &app::Window::LeaveOutSoftwareRendererLinearPath, "no_linear"},
    };
    for (const Case& c : cases) {
        SavedVariable saved(c.variable);
        unsetenv(c.variable);
        EXPECT_TRUE(c.apply()) << c.variable;
        EXPECT_STREQ(std::getenv(c.variable), c.ours);

        setenv(c.variable, "players-own", 1);
        EXPECT_FALSE(c.apply()) << c.variable;
        EXPECT_STREQ(std::getenv(c.variable), "players-own");

        setenv(c.variable, "", 1);  // set but empty counts as unset
        EXPECT_TRUE(c.apply()) << c.variable;
        EXPECT_STREQ(std::getenv(c.variable), c.ours);
    }
}

}  // namespace
