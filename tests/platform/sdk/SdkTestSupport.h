#pragma once
// The headless fixture with the data folder pointed at the test's own folder (the SDK simulators
// write their analytics and state there), plus small file helpers.
#include "platform/sdk/ChannelKit.h"
#include "platform/sdk/PublisherSdk.h"
#include "platform/storage/DataFolder.h"
#include "tests/support/Headless.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace sdk_test {

class SdkTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        platform::storage::DataFolder::SetPath(DataDir());
    }
    void TearDown() override {
        HeadlessTest::TearDown();
        platform::storage::DataFolder::SetPath({});
    }

    platform::sdk::PublisherSdk& Sdk() { return Engine().Service<platform::sdk::PublisherSdk>(); }
    platform::sdk::ChannelKit& Kit() { return Engine().Service<platform::sdk::ChannelKit>(); }
    double Now() { return Engine().GetTime().UnscaledTime(); }

    static void WriteFile(const std::filesystem::path& path, std::string_view text) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    // Each line of a JSON-lines file, parsed; a line that does not parse fails the test.
    static std::vector<nlohmann::json> ReadJsonLines(const std::filesystem::path& path) {
        std::vector<nlohmann::json> lines;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) {
            auto parsed = nlohmann::json::parse(line, nullptr, false);
            EXPECT_FALSE(parsed.is_discarded()) << "not JSON: " << line;
            lines.push_back(std::move(parsed));
        }
        return lines;
    }
};

} // namespace sdk_test
