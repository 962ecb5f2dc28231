// The program's settings in a scratch folder for benchmarks that open the suite's windows: the
// calculators registered, tips off, no message box waiting for an answer.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include <QMessageBox>

#include "calculators/registry.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/message_box.h"
#include "shell/app_info_xml.h"

namespace window_bench {

class Settings {
public:
    Settings()
    {
        folder_ = std::filesystem::temp_directory_path() / ("tallyra-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_ / "Data");
        setenv("XDG_DATA_HOME", folder_.c_str(), 1);
        AppInfo = std::make_unique<TAppInfoXML>(folder_ / "Tallyra.xml", folder_);
        AppInfo->SetBool("Tips", false);
        platform::ui::setErrorSink([](const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); });
        platform::ui::setAskAnswer(QMessageBox::No);
        RegisterCalculators();
    }
    ~Settings()
    {
        AppInfo.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

private:
    std::filesystem::path folder_;
};

}  // namespace window_bench
