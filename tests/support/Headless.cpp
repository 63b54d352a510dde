/*
 * SetUp builds an engine on a virtual clock and points storage at an empty folder of its own,
 * tests then advance whole frames, and TearDown takes it all down again.
 */
#include "tests/support/Headless.h"

#include "platform/storage/DataFolder.h"
#include "platform/storage/PlayerPrefs.h"

#include <atomic>
#include <cmath>
#include <random>
#include <unistd.h>

namespace testing_support {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    m_Path =
        std::filesystem::temp_directory_path() / ("ordwyn-test-" + std::to_string(::getpid()) + "-" +
                                                  std::to_string(counter++) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(m_Path);
}

TempDir::~TempDir() {
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_Path, ec);
}

void HeadlessTest::SetUp() {
    auto clock = std::make_unique<platform::VirtualClock>(1.0 / 60.0);
    // Taken before the move below: the engine owns the clock, so this pointer must not be used
    // after the engine is gone.
    m_Clock = clock.get();
    m_Engine = std::make_unique<platform::Engine>(std::move(clock));
    m_Engine->App().headless = true;
    static std::atomic<int> counter{0};
    m_DataDir = std::filesystem::temp_directory_path() /
                ("ordwyn-data-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(m_DataDir);
    std::filesystem::create_directories(m_DataDir);
    // Nothing a test saves may reach the user's real data folder.
    platform::storage::DataFolder::SetPath(m_DataDir);
    platform::storage::PlayerPrefs::Reset();
}

void HeadlessTest::TearDown() {
    // The engine goes first, while storage still points at the temporary folder.
    m_Engine.reset();
    platform::storage::PlayerPrefs::Reset();
    platform::storage::DataFolder::SetPath({});
    std::error_code ec;
    std::filesystem::remove_all(m_DataDir, ec);
}

void HeadlessTest::StepSeconds(double seconds) {
    // The small tolerance absorbs division error: 0.5 s is 30 frames even if the quotient lands
    // just above 30, while 0.51 s (30.6) becomes 31.
    int frames = static_cast<int>(std::ceil(seconds / m_Clock->Step() - 1e-9));
    Step(frames);
}

} // namespace testing_support
