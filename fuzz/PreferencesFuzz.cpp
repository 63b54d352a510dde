// The preferences file's loader, through a real file: any bytes either load or are set aside
// (never a crash); what a loaded store writes loads again without being set aside, and writes the
// same text again.
#include "fuzz/FuzzSupport.h"
#include "platform/storage/PreferencesStore.h"

#include <fstream>
#include <iterator>

namespace {

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

size_t Entries(const std::filesystem::path& folder) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++n;
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    const std::filesystem::path& folder = fuzz::Scratch();
    fuzz::Clear(folder);
    const std::filesystem::path file = folder / "preferences.json";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    platform::storage::PreferencesStore store(file);
    const size_t loaded = store.Size();
    // A key of its own forces a write of everything that loaded.
    store.SetInt("\x01"
                 "fuzz",
                 1);
    fuzz::Check(!store.HasUnsavedChanges(), "a write of the loaded store failed");
    const std::string written = Read(file);
    const size_t asideBefore = Entries(folder);

    platform::storage::PreferencesStore again(file);
    fuzz::Check(Entries(folder) == asideBefore, "what was written was set aside as damaged");
    fuzz::Check(again.Size() == loaded + 1, "what was written lost values");
    again.SetInt("\x01"
                 "fuzz",
                 2);
    again.SetInt("\x01"
                 "fuzz",
                 1);
    fuzz::Check(Read(file) == written, "what was written does not write the same again");
    return 0;
}
