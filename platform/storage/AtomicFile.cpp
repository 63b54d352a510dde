/*
 * Reads whole files with a size limit and replaces files by way of a temp file and a rename. A
 * write runs through WriteTempQuietly, which creates, fills, syncs and closes the temp file, and
 * then CommitTempQuietly, which renames it and syncs the folder; the order matters, since the data
 * must be on disk before the name points to it. The quiet functions hand back a reason, and the
 * public wrappers without a failure or error parameter log it. Clean-up recognises leftovers by
 * the same name marker that TempPathFor writes.
 */
#include "platform/storage/AtomicFile.h"

#include "platform/log/Log.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform::storage {
namespace {

// Shared by TempPathFor and the two name checks; if they disagreed, clean-up would miss leftovers.
constexpr std::string_view kTempMarker = ".tmp-";

// Lets ReadProblem values travel in a std::error_code beside errno values, so callers of ReadFile
// handle one error type.
class ReadProblemCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "platform.storage.read"; }
    std::string message(int value) const override {
        switch (static_cast<ReadProblem>(value)) {
        case ReadProblem::NotARegularFile:
            return "it is not a regular file";
        case ReadProblem::TooLarge:
            return "it is larger than the size limit";
        }
        // Reached when an error_code of this category carries a number outside the enum, which its
        // constructor does not prevent.
        return "unknown read problem";
    }
};

std::string Reason(int error) {
    return std::generic_category().message(error);
}

// A bare name such as "save.json" has an empty parent path, which cannot be opened as a folder;
// "." stands for the same place.
std::filesystem::path FolderOf(const std::filesystem::path& path) {
    auto folder = path.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// The process id keeps processes apart and the atomic counter keeps calls and threads within one
// apart: "save.json" in process 12 gives "save.json.tmp-12-0", then "save.json.tmp-12-1". The temp
// file shares the target's folder because rename cannot cross file systems.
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
    // write may take fewer bytes than asked, so the loop goes on with the rest; an interrupted
    // call took nothing and is repeated. Empty input writes nothing and succeeds.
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

std::string_view KindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// The quiet halves of a write: nothing on failure, with `failure` saying why.
std::optional<std::filesystem::path> WriteTempQuietly(const std::filesystem::path& target,
                                                      std::string_view bytes, std::string& failure) {
    // A path that ends in '/' or is empty has no file name, and a temp name built from it would
    // belong to no target.
    if (!target.has_filename()) {
        failure = Format("Cannot write '{}': the path names no file", target.string());
        return std::nullopt;
    }
    auto temp = TempPathFor(target);
    // O_EXCL makes an existing file of that name a failure instead of overwriting it, for example
    // a leftover from an earlier process with the same id.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        int error = errno;
        failure = Format("Cannot write '{}': cannot create the temp file '{}': {}", target.string(),
                         temp.string(), Reason(error));
        return std::nullopt;
    }
    // Names the first step that failed; while it is empty, all has gone well. It also decides
    // below whether the temp file is kept.
    std::string_view step;
    int error = WriteAll(fd, bytes);
    if (error != 0)
        step = "writing";
    else if ((error = Sync(fd)) != 0)
        step = "syncing";
    // The close runs whatever happened before, but its error counts only if no earlier step
    // failed, so the first cause is the one reported.
    if (::close(fd) != 0 && step.empty()) {
        error = errno;
        step = "closing";
    }
    if (!step.empty()) {
        failure = Format("Cannot write '{}': {} the temp file '{}' failed: {}", target.string(), step,
                         temp.string(), Reason(error));
        ::unlink(temp.c_str());
        return std::nullopt;
    }
    return temp;
}

// False with `failure` when the rename fails; a failed folder sync is only logged.
bool CommitTempQuietly(const std::filesystem::path& temp, const std::filesystem::path& target,
                       std::string& failure) {
    // rename swaps the name in one step, so a reader opening the target gets the old content or
    // the new. On failure the temp file is removed, as its caller has no more use for it.
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        int error = errno;
        failure = Format("Cannot write '{}': renaming the temp file '{}' over it failed: {}", target.string(),
                         temp.string(), Reason(error));
        ::unlink(temp.c_str());
        return false;
    }
    auto folder = FolderOf(target);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The rename is an entry in the folder, and syncing the file did not cover it. An fsync of the
    // folder makes the new name durable.
    int error = fd < 0 ? errno : Sync(fd);
    if (fd >= 0) ::close(fd);
    if (error != 0)
        log::Warningf(
            "Wrote '{}' but could not sync its folder '{}': {} (the change may not survive a power loss)",
            target.string(), folder.string(), Reason(error));
    return true;
}

// Collects the matches first and deletes afterwards, because it is unspecified whether a directory
// iterator notices changes made during the walk. A folder that cannot be listed gives 0, and
// folders with a matching name are left alone.
int RemoveMatching(const std::filesystem::path& folder, const auto& matches) {
    std::vector<std::filesystem::path> leftovers;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code ignored;
        if (matches(it->path().filename().string()) && it->is_regular_file(ignored))
            leftovers.push_back(it->path());
    }
    int removed = 0;
    for (const auto& leftover : leftovers) {
        // remove returns false without an error when the file is already gone; that is neither
        // counted nor logged.
        if (std::filesystem::remove(leftover, error))
            ++removed;
        else if (error)
            log::Warningf("Cannot remove the leftover temp file '{}': {}", leftover.string(),
                          error.message());
    }
    return removed;
}

} // namespace

std::error_code make_error_code(ReadProblem problem) {
    // One static instance, because error categories are compared by address and an error_code
    // keeps a pointer to its category.
    static const ReadProblemCategory category;
    return {static_cast<int>(problem), category};
}

// All checks use the open descriptor instead of the path, so the file inspected is the file read
// even if the path is replaced meanwhile. An empty file gives an empty string, which differs from
// nullopt.
std::optional<std::string> ReadFile(const std::filesystem::path& path, std::error_code& error,
                                    std::size_t limit) {
    error.clear();
    // Non-blocking, so that opening a FIFO with no writer does not wait for one.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        error = std::error_code(errno, std::generic_category());
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = std::error_code(errno, std::generic_category());
        ::close(fd);
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        error = S_ISDIR(info.st_mode) ? std::make_error_code(std::errc::is_a_directory)
                                      : make_error_code(ReadProblem::NotARegularFile);
        return std::nullopt;
    }
    // Refuses a large file before any of it is read. A size equal to the limit passes.
    if (info.st_size > 0 && static_cast<std::uintmax_t>(info.st_size) > limit) {
        ::close(fd);
        error = make_error_code(ReadProblem::TooLarge);
        return std::nullopt;
    }
    std::string bytes;
    // The reported size merely saves reallocations; the loop below reads until the end of the
    // file, so a wrong size does no harm to the result.
    if (info.st_size > 0) bytes.reserve(static_cast<size_t>(info.st_size));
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
        // A file that grows while it is read is held to the same limit.
        if (bytes.size() + static_cast<size_t>(got) > limit) {
            ::close(fd);
            error = make_error_code(ReadProblem::TooLarge);
            return std::nullopt;
        }
        bytes.append(buffer.data(), static_cast<size_t>(got));
    }
    ::close(fd);
    return bytes;
}

std::string DescribeReadError(const std::error_code& error, std::size_t limit) {
    if (error == ReadProblem::TooLarge) return Format("it is larger than the limit of {} bytes", limit);
    if (error == ReadProblem::NotARegularFile)
        return "it is not a regular file (only regular files are read)";
    return error.message();
}

std::optional<std::string> ReadFile(const std::filesystem::path& path, std::size_t limit) {
    std::error_code error;
    auto bytes = ReadFile(path, error, limit);
    // A missing file also returns nullopt, but silently, so callers can treat it as a normal first
    // run.
    if (!bytes && error != std::errc::no_such_file_or_directory) {
        std::string reason = DescribeReadError(error, limit);
        if (error == ReadProblem::NotARegularFile) {
            // A second look at the path, for the wording alone. If it fails, the general reason
            // stays.
            struct stat info {};
            if (::stat(path.c_str(), &info) == 0)
                reason = Format("it is {}; only regular files are read", KindOf(info.st_mode));
        }
        log::Errorf("Cannot read '{}': {}", path.string(), reason);
    }
    return bytes;
}

std::optional<std::filesystem::path> WriteTemp(const std::filesystem::path& target, std::string_view bytes) {
    std::string failure;
    auto temp = WriteTempQuietly(target, bytes, failure);
    if (!temp) log::Error(failure);
    return temp;
}

bool CommitTemp(const std::filesystem::path& temp, const std::filesystem::path& target) {
    std::string failure;
    if (CommitTempQuietly(temp, target, failure)) return true;
    log::Error(failure);
    return false;
}

// The && stops after a failed temp write, so the target is touched only once a complete, synced
// temp file exists.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string& failure) {
    failure.clear();
    auto temp = WriteTempQuietly(path, bytes, failure);
    return temp && CommitTempQuietly(*temp, path, failure);
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    std::string failure;
    if (WriteFileAtomically(path, bytes, failure)) return true;
    log::Error(failure);
    return false;
}

// The size test demands at least one character after the marker: for "save.json",
// "save.json.tmp-1" matches and "save.json.tmp-" does not. What follows the marker is not checked
// for digits here, unlike in IsTempFileName.
bool IsTempFileFor(std::string_view name, std::string_view targetName) {
    return !targetName.empty() && name.size() > targetName.size() + kTempMarker.size() &&
           name.starts_with(targetName) && name.substr(targetName.size()).starts_with(kTempMarker);
}

bool IsTempFileName(std::string_view name) {
    // "<target>.tmp-<pid>-<n>": the marker, then digits, a '-', digits to the end.
    size_t marker = name.rfind(kTempMarker);
    // The last marker counts, so a target whose own name holds one still works:
    // "a.tmp-1-2.tmp-3-4" is split before "3-4". A marker at position 0 leaves no target name.
    if (marker == std::string_view::npos || marker == 0) return false;
    std::string_view rest = name.substr(marker + kTempMarker.size());
    size_t dash = rest.find('-');
    // Both numbers must be present, since digits() accepts empty text. For "x.tmp-12-0" the rest
    // is "12-0" and dash is 2, giving "12" and "0"; "-0" and "12-" are refused here.
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size()) return false;
    auto digits = [](std::string_view text) {
        for (char c : text)
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        return true;
    };
    return digits(rest.substr(0, dash)) && digits(rest.substr(dash + 1));
}

int RemoveLeftoverTemps(const std::filesystem::path& target) {
    std::string targetName = target.filename().string();
    return RemoveMatching(FolderOf(target),
                          [&](const std::string& name) { return IsTempFileFor(name, targetName); });
}

int RemoveLeftoverTempsIn(const std::filesystem::path& folder) {
    return RemoveMatching(folder, [](const std::string& name) { return IsTempFileName(name); });
}

} // namespace platform::storage
