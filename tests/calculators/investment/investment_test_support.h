// What the investment buffers' tests share: a settings store of their own, on United States formats.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/common_types.h"
#include "platform/text_format.h"
#include "shell/app_info_xml.h"

namespace investment_test {

// United States formats, the shared name tables filled, and a settings file in a folder of its own.
class SettingsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::text::setCurrent(platform::text::unitedStates());
        InitCommonTypes();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("tallyra_" + std::string(info->test_suite_name()) + "_" + info->name());
        std::filesystem::create_directories(dir_);
        store_ = std::make_unique<TAppInfoXML>(dir_ / "Tallyra.xml", dir_);
    }
    void TearDown() override {
        store_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::filesystem::path dir_;
    std::unique_ptr<TAppInfoXML> store_;
};

}  // namespace investment_test
