#pragma once
// Who the application is and where it runs.
#include <string>

namespace platform {

struct AppInfo {
    std::string identifier = "com.ludrekvantorel.bramhold";
    std::string version = ORDWYN_VERSION;
    std::string platform = "LinuxPlayer";
    std::string productName = "Ordwyn";
    bool isEditor = false;
    bool headless = false;
};

} // namespace platform
