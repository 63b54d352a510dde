#include "platform/storage/AtomicFile.h"

#include "platform/log/Log.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform::storage {
namespace {

constexpr std::string_view kTempMarker = ".tmp-";

std::string Reason(int error) {
    return std::generic_category().message(error);
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    auto folder = path.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

std::filesystem::path TempPathFor(const std::filesystem::path& target) {
    static std::atomic<unsigned> counter{0};
    std::string name = target.filename().string();
    name += kTempMarker;
    name += std::to_string(::getpid());
    name += '-';
    name += std::to_string(counter.fetch_add(1));
    return target.parent_path() / name;
}

// 0 on success, else the errno of the failure.
int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return 0;
}

int Sync(int fd) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR) return errno;
    }
    return 0;
}

} // namespace

std::optional<std::string> ReadFile(const std::filesystem::path& path, std::error_code& error) {
    error.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::error_code(errno, std::generic_category());
        return std::nullopt;
    }
    std::string bytes;
    struct stat info {};
    if (::fstat(fd, &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            ::close(fd);
            error = std::make_error_code(std::errc::is_a_directory);
            return std::nullopt;
        }
        if (info.st_size > 0) bytes.reserve(static_cast<size_t>(info.st_size));
    }
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            error = std::error_code(errno, std::generic_category());
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0) break;
        bytes.append(buffer.data(), static_cast<size_t>(got));
    }
    ::close(fd);
    return bytes;
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::error_code error;
    auto bytes = ReadFile(path, error);
    if (!bytes && error != std::errc::no_such_file_or_directory)
        log::Errorf("Cannot read '{}': {}", path.string(), error.message());
    return bytes;
}

std::optional<std::filesystem::path> WriteTemp(const std::filesystem::path& target, std::string_view bytes) {
    if (!target.has_filename()) {
        log::Errorf("Cannot write '{}': the path names no file", target.string());
        return std::nullopt;
    }
    auto temp = TempPathFor(target);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        int error = errno;
        log::Errorf("Cannot write '{}': cannot create the temp file '{}': {}", target.string(), temp.string(),
                    Reason(error));
        return std::nullopt;
    }
    std::string_view step;
    int error = WriteAll(fd, bytes);
    if (error != 0)
        step = "writing";
    else if ((error = Sync(fd)) != 0)
        step = "syncing";
    if (::close(fd) != 0 && step.empty()) {
        error = errno;
        step = "closing";
    }
    if (!step.empty()) {
        log::Errorf("Cannot write '{}': {} the temp file '{}' failed: {}", target.string(), step,
                    temp.string(), Reason(error));
        ::unlink(temp.c_str());
        return std::nullopt;
    }
    return temp;
}

bool CommitTemp(const std::filesystem::path& temp, const std::filesystem::path& target) {
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        int error = errno;
        log::Errorf("Cannot write '{}': renaming the temp file '{}' over it failed: {}", target.string(),
                    temp.string(), Reason(error));
        ::unlink(temp.c_str());
        return false;
    }
    auto folder = FolderOf(target);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int error = fd < 0 ? errno : Sync(fd);
    if (fd >= 0) ::close(fd);
    if (error != 0)
        log::Warningf(
            "Wrote '{}' but could not sync its folder '{}': {} (the change may not survive a power loss)",
            target.string(), folder.string(), Reason(error));
    return true;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    auto temp = WriteTemp(path, bytes);
    return temp && CommitTemp(*temp, path);
}

bool IsTempFileFor(std::string_view name, std::string_view targetName) {
    return !targetName.empty() && name.size() > targetName.size() + kTempMarker.size() &&
           name.starts_with(targetName) && name.substr(targetName.size()).starts_with(kTempMarker);
}

int RemoveLeftoverTemps(const std::filesystem::path& target) {
    std::string targetName = target.filename().string();
    std::vector<std::filesystem::path> leftovers;
    std::error_code error;
    for (std::filesystem::directory_iterator it(FolderOf(target), error), end; !error && it != end;
         it.increment(error)) {
        std::error_code ignored;
        if (IsTempFileFor(it->path().filename().string(), targetName) && it->is_regular_file(ignored))
            leftovers.push_back(it->path());
    }
    int removed = 0;
    for (const auto& leftover : leftovers) {
        if (std::filesystem::remove(leftover, error))
            ++removed;
        else if (error)
            log::Warningf("Cannot remove the leftover temp file '{}': {}", leftover.string(),
                          error.message());
    }
    return removed;
}

} // namespace platform::storage
