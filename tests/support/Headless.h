#pragma once
// Base fixture for tests that need the engine: null backends, a virtual clock at 1/60 s a
// frame, a fresh temporary data folder, and captured logs.
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "tests/support/LogCapture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace testing_support {

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    platform::Engine& Engine() { return *m_Engine; }
    platform::VirtualClock& Clock() { return *m_Clock; }
    const std::filesystem::path& DataDir() const { return m_DataDir; }
    void Step(int frames = 1) { m_Engine->StepFrames(frames); }
    // Steps until `seconds` of virtual time have passed (rounded up to whole frames).
    void StepSeconds(double seconds);
    platform::Object* Create(const char* name, platform::Object* parent = nullptr) {
        return m_Engine->CreateObject(name, parent);
    }

    LogCapture logs;

private:
    std::unique_ptr<platform::Engine> m_Engine;
    platform::VirtualClock* m_Clock = nullptr;
    std::filesystem::path m_DataDir;
};

// A fresh empty folder under the system temp folder, removed by the destructor.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return m_Path; }

private:
    std::filesystem::path m_Path;
};

} // namespace testing_support
