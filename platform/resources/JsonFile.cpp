#include "platform/resources/JsonFile.h"

#include "platform/log/Log.h"
#include "platform/storage/AtomicFile.h"

namespace platform::resources {
namespace {

// nlohmann reports a byte offset; authors need a line and a column.
void LineAndColumn(const std::string& text, size_t byte, size_t& line, size_t& column) {
    line = 1;
    column = 1;
    for (size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
}

// The library's message without its "[json.exception...] parse error at line L, column C: " lead.
std::string_view Detail(std::string_view what) {
    size_t column = what.find("column ");
    size_t colon = what.find(": ", column == std::string_view::npos ? 0 : column);
    return colon == std::string_view::npos ? what : what.substr(colon + 2);
}

} // namespace

std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file, const std::string& display) {
    std::error_code error;
    std::optional<std::string> read = storage::ReadFile(file, error, kContentReadLimit);
    if (!read) {
        if (error == std::errc::no_such_file_or_directory)
            log::Errorf("missing file {}", display);
        else
            log::Errorf("cannot read {}: {}", display, storage::DescribeReadError(error, kContentReadLimit));
        return std::nullopt;
    }
    std::string text = std::move(*read);
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        size_t line = 0, column = 0;
        LineAndColumn(text, e.byte, line, column);
        log::Errorf("malformed JSON at {}: line {}, column {}: {}", display, line, column, Detail(e.what()));
        return std::nullopt;
    } catch (const nlohmann::json::exception& e) {
        // A number too large for a double ("1e999") is not a parse error to the library.
        log::Errorf("malformed JSON at {}: {}", display, e.what());
        return std::nullopt;
    }
}

} // namespace platform::resources
