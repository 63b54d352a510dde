// The two save slots' readers ("player" and "league"): any text either fills the record or is
// refused as damaged (a json exception, which the save manager sets aside); a filled record is
// written as text that reads back as the same record.
#include "fuzz/FuzzSupport.h"
#include "shell/boot/LeagueSave.h"
#include "shell/player/PlayerSave.h"

#include <nlohmann/json.hpp>

namespace {

template <class Record> void RoundTrip(const nlohmann::json& document, std::string_view name) {
    Record record;
    try {
        record.FillFromJson(document);
    } catch (const nlohmann::json::exception&) {
        return; // damaged: refused, and the record is left as it was
    }
    nlohmann::json written;
    record.ToJson(written);
    std::string text = written.dump(); // never throws: every string came from valid JSON
    nlohmann::json back = nlohmann::json::parse(text, nullptr, false);
    fuzz::Check(!back.is_discarded() && back == written, name);
    Record again;
    try {
        again.FillFromJson(back);
    } catch (const nlohmann::json::exception&) {
        fuzz::Broken(std::string(name) + ": what was written does not read back");
    }
    nlohmann::json rewritten;
    again.ToJson(rewritten);
    fuzz::Check(rewritten == written, name);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    nlohmann::json document = nlohmann::json::parse(fuzz::Text(data, size), nullptr, false);
    if (document.is_discarded()) return 0; // not JSON: the manager sets it aside before any record
    RoundTrip<Game::PlayerSave>(document, "player slot");
    RoundTrip<League::LeagueSave>(document, "league slot");
    return 0;
}
