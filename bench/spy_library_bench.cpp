// What the preloaded library adds to a program's call: a write of 16 bytes made straight to the
// C library, and the same write through the library (loaded here as lineglow-spy preloads it)
// to a device whose ring a reader offers, to a regular file, and to a device that no Lineglow
// watches. The device is /dev/null, so that the kernel's side costs nothing and never blocks;
// its ring has room for every record of a counted run, so nothing else runs meanwhile.
#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench_iterations.h"
#include "platform/host/spy_replay/spy_ring_memory.h"
#include "platform/host/spy_replay/spy_ring_socket.h"
#include "support/temp_dir.h"

namespace lg {
namespace {

using WriteFn = ssize_t (*)(int, const void*, size_t);

struct Rig {
    Rig() {
        chmod(runtime.path().c_str(), 0700);
        setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
        library = dlopen(SPY_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            std::fprintf(stderr, "%s\n", dlerror());
            std::exit(1);
        }
        spiedWrite = reinterpret_cast<WriteFn>(dlsym(library, "write"));
        watched = open("/dev/null", O_WRONLY | O_CLOEXEC);
        unwatched = open("/dev/zero", O_WRONLY | O_CLOEXEC);
        file = open(runtime.file("file").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        struct stat st;
        fstat(watched, &st);
        std::string error;
        memory = host::SpyRingMemory::Create(st.st_rdev, error);
        socket = host::SpyRingSocket::Listen(runtime.path(), st.st_rdev, error);
        if (!memory || !socket) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::exit(1);
        }
        // A reader that beats for the whole run; it answers the first ask, then rests.
        memory->beat(host::SpyRingClockMs() + 3'600'000);
        // The first write asks for the ring; a timer's signal answers while it waits, so that
        // the program stays single-threaded, as most spied programs are (the C library's calls
        // cost more in a threaded one).
        answering = this;
        signal(SIGALRM, [](int) { answering->socket->answer(answering->memory->fd()); });
        itimerval once{{0, 0}, {0, 20000}};
        setitimer(ITIMER_REAL, &once, nullptr);
        spiedWrite(watched, "first", 5);
        signal(SIGALRM, SIG_DFL);
        spiedWrite(unwatched, "first", 5);
        spiedWrite(file, "first", 5);
    }
    // Takes what the ring holds, every so many records (never within a counted run).
    void collectNow() {
        memory->collect(host::SpyRingClockMs(), [](const host::SpyRingMemory::Transfer&) {});
    }
    test::TempDir runtime;
    void* library = nullptr;
    WriteFn spiedWrite = nullptr;
    int watched = -1, unwatched = -1, file = -1;
    std::unique_ptr<host::SpyRingMemory> memory;
    std::unique_ptr<host::SpyRingSocket> socket;
    static inline Rig* answering = nullptr;
};

Rig& TheRig() {
    static Rig rig;
    return rig;
}

// Args: to 0 the watched device, 1 a regular file, 2 a device nobody watches; 0 straight to
// the C library, 1 through the preloaded library.
void BM_Write16(benchmark::State& run) {
    Rig& rig = TheRig();
    const char bytes[16] = "sixteen bytes..";
    const int targets[] = {rig.watched, rig.file, rig.unwatched};
    const int fd = targets[run.range(0)];
    WriteFn call = run.range(1) == 0 ? ::write : rig.spiedWrite;
    int sinceCollect = 0;
    for (auto _ : run) {
        benchmark::DoNotOptimize(call(fd, bytes, sizeof bytes));
        if (++sinceCollect == 4096) {
            run.PauseTiming();
            rig.collectNow();
            sinceCollect = 0;
            run.ResumeTiming();
        }
    }
}
BENCHMARK(BM_Write16)->ArgsProduct({{0, 1, 2}, {0, 1}})->Apply(bench::FixedIterations);

}  // namespace
}  // namespace lg
