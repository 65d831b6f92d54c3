// What the tests of the preloaded library put around a spied program: the far end of its port
// (a pty), Lineglow's end of the port's ring, and the program itself started through
// lineglow-spy.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/spy_replay/spy_ring_reader.h"
#include "spyshim/spy_ring.h"
#include "support/temp_dir.h"

namespace lg::test {

// The far end of the cable: takes every byte (and echoes it when asked) and keeps what passed.
class FarEnd {
  public:
    FarEnd(int master, bool echo) : master_(master), echo_(echo), thread_([this] { run(); }) {}
    ~FarEnd() {
        stop_ = true;
        thread_.join();
    }
    std::string sent() {
        std::lock_guard<std::mutex> lock(mutex_);
        return sent_;
    }

  private:
    void run() {
        char buffer[4096];
        while (!stop_) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, 10) <= 0) continue;
            ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0) continue;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                sent_.append(buffer, static_cast<std::size_t>(n));
            }
            for (ssize_t done = 0; echo_ && done < n;) {
                ssize_t w = write(master_, buffer + done, static_cast<std::size_t>(n - done));
                if (w > 0) done += w;
            }
        }
    }
    int master_;
    bool echo_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::string sent_;
    std::thread thread_;
};

// Lineglow's end of the ring: takes the records as Lineglow does, or only answers and beats and
// leaves a ring that it filled up to the brim (a Lineglow whose reader is held up), until
// stopped.
class Reader {
  public:
    Reader(const std::string& runtimeDir, std::uint64_t device, bool takes) : takes_(takes) {
        if (takes_) {
            reader_ = host::SpyRingReader::Create(runtimeDir, device, nullptr, {}, error_);
        } else {
            memory_ = host::SpyRingMemory::Create(device, error_);
            if (memory_) socket_ = host::SpyRingSocket::Listen(runtimeDir, device, error_);
            if (socket_) {
                while (spyring::AppendRecord(&memory_->header(), spyring::kRead, 1, "x", 1)) {
                }
            }
        }
        if (!ok()) return;
        lostBefore_ = lostNow();
        thread_ = std::thread([this] { run(); });
    }
    ~Reader() { stop(); }
    bool ok() const { return reader_ || socket_; }
    const std::string& error() const { return error_; }
    void stop() {
        if (stop_.exchange(true) || !thread_.joinable()) return;
        thread_.join();
        lost_ = lostNow();
        // The ring goes: the spied program sees its reader stop.
        reader_.reset();
        socket_.reset();
        memory_.reset();
    }
    std::string taken(std::uint16_t kind) {
        std::lock_guard<std::mutex> lock(mutex_);
        return kind == spyring::kRead ? reads_ : writes_;
    }
    std::size_t records(std::uint16_t kind) {
        std::lock_guard<std::mutex> lock(mutex_);
        return kind == spyring::kRead ? readRecords_ : writeRecords_;
    }
    // Bytes lost since the program started.
    std::uint64_t lost() { return (stop_ ? lost_.load() : lostNow()) - lostBefore_; }
    std::uint64_t lostRecords() {
        return reader_ ? reader_->lostRecords() : memory_ ? memory_->lostRecords() : 0;
    }

  private:
    std::uint64_t lostNow() {
        return reader_ ? reader_->lostBytes() : memory_ ? memory_->lostBytes() : 0;
    }
    void run() {
        while (!stop_) {
            if (takes_) {
                reader_->take([&](const host::SpyRingReader::Transfer& t) {
                    std::lock_guard<std::mutex> lock(mutex_);
                    bool read = t.kind == spyring::kRead;
                    (read ? reads_ : writes_)
                        .append(reinterpret_cast<const char*>(t.bytes), t.length);
                    ++(read ? readRecords_ : writeRecords_);
                });
            } else {
                socket_->answer(memory_->fd());
                memory_->beat(host::SpyRingClockMs());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    bool takes_;
    std::string error_;
    std::unique_ptr<host::SpyRingReader> reader_;
    std::unique_ptr<host::SpyRingMemory> memory_;
    std::unique_ptr<host::SpyRingSocket> socket_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::string reads_, writes_;
    std::size_t readRecords_ = 0, writeRecords_ = 0;
    std::atomic<std::uint64_t> lost_{0};
    std::uint64_t lostBefore_ = 0;
    std::thread thread_;
};

// The ring of the device behind path, offered in runtimeDir and read as Lineglow reads it.
inline std::unique_ptr<Reader> ReaderFor(const std::string& runtimeDir, const std::string& path,
                                         bool takes = true) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return nullptr;
    auto reader = std::make_unique<Reader>(runtimeDir, st.st_rdev, takes);
    return reader->ok() ? std::move(reader) : nullptr;
}

// A program run through lineglow-spy to its end: its exit status (128 + signal when a signal
// ended it) and what it said on standard error.
struct Finished {
    int status = -1;
    std::string err;
};

inline Finished RunThroughSpy(const std::string& runtimeDir, const std::vector<std::string>& args) {
    TempDir capture;
    const std::string errPath = capture.file("err");
    pid_t pid = fork();
    if (pid == 0) {
        int none = open("/dev/null", O_RDWR);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(none, 0);
        dup2(none, 1);
        dup2(err, 2);
        setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
        std::vector<char*> argv{const_cast<char*>(SPY_LAUNCHER)};
        std::vector<std::string> copies = args;
        for (std::string& a : copies) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(SPY_LAUNCHER, argv.data());
        _exit(126);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    Finished finished;
    finished.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    finished.err = capture.read("err");
    return finished;
}

// A runtime folder as a session has one: the user's alone.
inline std::string PrivateFolder(const TempDir& dir, const std::string& name = "rt") {
    const std::string path = dir.file(name);
    mkdir(path.c_str(), 0700);
    chmod(path.c_str(), 0700);
    return path;
}

// Waits until done() holds, at most `limit`.
template <typename Done>
bool WaitFor(Done done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace lg::test
