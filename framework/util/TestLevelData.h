#pragma once
// Editor data for a test level; nothing reads it at run time.
#include <string>

namespace Qor::Ordwyn::Utils {

struct TestLevelData {
    int playerLevel = 0;
    std::string path;
    bool isTesting = false;
    bool isBossLevel = false;
};

} // namespace Qor::Ordwyn::Utils
