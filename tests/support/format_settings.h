// Format settings for tests: a guard that puts the session's settings back when it goes, and a fixture that
// runs each test on the United States forms whatever the machine's locale.
#pragma once

#include <gtest/gtest.h>

#include "platform/text_format.h"

// Sets the session's format settings for its life and restores the ones before.
class FormatSettingsGuard {
public:
    explicit FormatSettingsGuard(const platform::text::FormatSettings& s) : saved_(platform::text::current())
    {
        platform::text::setCurrent(s);
    }
    ~FormatSettingsGuard() { platform::text::setCurrent(saved_); }
    FormatSettingsGuard(const FormatSettingsGuard&) = delete;
    FormatSettingsGuard& operator=(const FormatSettingsGuard&) = delete;

private:
    platform::text::FormatSettings saved_;
};

// Each test runs on the United States forms; the settings before are put back after it.
class UnitedStatesFormatsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = platform::text::current();
        platform::text::setCurrent(platform::text::unitedStates());
    }
    void TearDown() override { platform::text::setCurrent(saved_); }

private:
    platform::text::FormatSettings saved_;
};
