#pragma once
// A headless engine whose resources read from a fresh temporary content folder that the test
// writes files into (`Write("templates/Rig.json", ...)`). Link platform/resources to use it.
#include "platform/resources/Resources.h"
#include "tests/support/Headless.h"

#include <fstream>
#include <string>

namespace testing_support {

class ContentTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        std::filesystem::create_directories(dir.Path() / "templates");
        std::filesystem::create_directories(dir.Path() / "data");
        resources = &Engine().Service<platform::resources::Resources>();
        resources->SetContentRoot(dir.Path());
    }
    // Writes a content file, making its folders as needed.
    void Write(const std::string& relative, const std::string& text) {
        std::filesystem::path file = dir.Path() / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    TempDir dir;
    platform::resources::Resources* resources = nullptr;
};

} // namespace testing_support
