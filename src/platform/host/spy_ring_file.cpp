#include "platform/host/spy_ring_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <string_view>

#include "spyshim/spy_ring.h"

namespace lg::host {

namespace {

using namespace spyring;

constexpr std::uint64_t kStuckRecordMs = 1000;

bool processAlive(std::uint32_t pid) {
    return pid != 0 && (kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

// The process that reads the ring at path (0 when the file is no ring), and whether it still
// beats.
struct RingReader {
    std::uint32_t pid = 0;
    bool beating = false;
};

RingReader readerAt(const std::string& path) {
    RingReader reader;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return reader;
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
        st.st_size >= static_cast<off_t>(sizeof(RingHeader))) {
        void* map = mmap(nullptr, sizeof(RingHeader), PROT_READ, MAP_SHARED, fd, 0);
        if (map != MAP_FAILED) {
            const auto* header = static_cast<const RingHeader*>(map);
            if (header->magic.load() == kMagic) {
                reader.pid = header->readerPid;
                reader.beating = ReaderAlive(*header, SpyRingClockMs());
            }
            munmap(map, sizeof(RingHeader));
        }
    }
    close(fd);
    return reader;
}

// Another Lineglow that still reads the ring at path: its process id; 0 when there is none.
std::uint32_t liveReaderAt(const std::string& path) {
    RingReader reader = readerAt(path);
    bool other = reader.pid != static_cast<std::uint32_t>(getpid());
    return reader.beating && other && processAlive(reader.pid) ? reader.pid : 0;
}

std::string systemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

constexpr std::string_view kRingPrefix = "lineglow-spy-";

// "lineglow-spy-136.2.new4242": the process that was making it.
std::optional<std::uint32_t> makerOf(const std::string& name) {
    std::size_t at = name.rfind(".new");
    if (at == std::string::npos) return std::nullopt;
    std::uint32_t pid = 0;
    const char* first = name.data() + at + 4;
    const char* last = name.data() + name.size();
    auto [end, ec] = std::from_chars(first, last, pid);
    if (ec != std::errc() || end != last) return std::nullopt;
    return pid;
}

}  // namespace

void RemoveLeftRings(const std::string& directory) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.compare(0, kRingPrefix.size(), kRingPrefix) != 0) continue;
        struct stat st;
        if (lstat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != geteuid()) {
            continue;  // not one of ours
        }
        std::optional<std::uint32_t> maker = makerOf(name);
        std::uint32_t owner = maker ? *maker : readerAt(entry.path().string()).pid;
        if (!processAlive(owner)) unlink(entry.path().c_str());
    }
}

std::uint64_t SpyRingClockMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000 +
           static_cast<std::uint64_t>(now.tv_nsec) / 1000000;
}

std::unique_ptr<SpyRingFile> SpyRingFile::Create(const std::string& directory,
                                                 std::uint64_t deviceNumber, std::string& error) {
    char path[4096];
    if (!RingPathFor(directory.c_str(), major(deviceNumber), minor(deviceNumber), path,
                     sizeof path)) {
        error = "the folder " + directory + " has too long a name for the spy ring";
        return nullptr;
    }
    if (std::uint32_t other = liveReaderAt(path)) {
        error = "another Lineglow (process " + std::to_string(other) + ") already takes " +
                "the spied traffic through " + path;
        return nullptr;
    }
    // The ring is made complete under another name and then renamed into place, so that a
    // spied program never maps half a ring.
    const std::string temporary = std::string(path) + ".new" + std::to_string(getpid());
    unlink(temporary.c_str());
    int fd = open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = systemError("cannot make the spy ring " + temporary);
        return nullptr;
    }
    void* map = MAP_FAILED;
    if (fchmod(fd, 0600) == 0 && ftruncate(fd, static_cast<off_t>(kFileSize)) == 0) {
        map = mmap(nullptr, kFileSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    }
    if (map == MAP_FAILED) {
        error = systemError("cannot make the spy ring " + temporary);
        close(fd);
        unlink(temporary.c_str());
        return nullptr;
    }
    close(fd);
    auto* header = new (map) RingHeader{};
    header->version = kVersion;
    header->dataSize = kDataSize;
    header->readerPid = static_cast<std::uint32_t>(getpid());
    header->deviceNumber = deviceNumber;
    header->heartbeatMs.store(SpyRingClockMs());
    header->magic.store(kMagic, std::memory_order_release);
    if (rename(temporary.c_str(), path) != 0) {
        error = systemError("cannot put the spy ring in place as " + std::string(path));
        munmap(map, kFileSize);
        unlink(temporary.c_str());
        return nullptr;
    }
    return std::unique_ptr<SpyRingFile>(new SpyRingFile(path, map, deviceNumber));
}

SpyRingFile::SpyRingFile(std::string path, void* map, std::uint64_t deviceNumber)
    : path_(std::move(path)), map_(map), deviceNumber_(deviceNumber) {}

SpyRingFile::~SpyRingFile() {
    auto* header = static_cast<RingHeader*>(map_);
    // Writers that still hold the mapping see the reader stop at once.
    header->heartbeatMs.store(0, std::memory_order_release);
    unlink(path_.c_str());
    munmap(map_, kFileSize);
}

std::uint64_t SpyRingFile::lostBytes() const {
    const auto* header = static_cast<const RingHeader*>(map_);
    return header->droppedBytes.load(std::memory_order_relaxed) + givenUp_;
}

void SpyRingFile::drain(std::uint64_t nowMs, const Sink& sink) {
    auto* header = static_cast<RingHeader*>(map_);
    header->heartbeatMs.store(nowMs, std::memory_order_release);
    std::uint64_t tail = header->tail.load(std::memory_order_relaxed);
    const std::uint64_t head = header->head.load(std::memory_order_acquire);
    while (tail < head) {
        RecordHeader* record = RecordAt(map_, tail);
        if (record->stamp.load(std::memory_order_acquire) != tail + 1) {
            if (stuckAt_ != tail) {
                stuckAt_ = tail;
                stuckSinceMs_ = nowMs;
            } else if (nowMs - stuckSinceMs_ > kStuckRecordMs) {
                givenUp_ += head - tail;
                tail = head;
            }
            break;
        }
        const std::uint64_t offset = tail % kDataSize;
        if (record->kind == kPadding) {
            tail += kDataSize - offset;
            continue;
        }
        const std::uint32_t size = RecordSize(record->length);
        bool sound = (record->kind == kRead || record->kind == kWrite) &&
                     record->length <= kLargestPayload && offset + size <= kDataSize;
        if (!sound) {  // a writer that does not follow the format: nothing after it is trusted
            givenUp_ += head - tail;
            tail = head;
            break;
        }
        sink(Transfer{record->kind, record->pid, PayloadOf(record), record->length});
        tail += size;
    }
    header->tail.store(tail, std::memory_order_release);
}

}  // namespace lg::host
