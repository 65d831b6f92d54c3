// The spy's path on the host machine: a spied program's append to the ring (what the
// preloaded library adds to each of its transfers), Lineglow's poll of a watched pty with no
// traffic (every 20 ms for the whole run), and a poll that replays a spied program's modem
// replies through the comm spy's interceptors.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <string>
#include <utility>

#include "host/fake_profile.h"
#include "monitor/shared_record.h"
#include "platform/comm_api.h"
#include "platform/core/system_code_space.h"
#include "platform/host/host_comm_driver.h"
#include "platform/host/spy_replay/spy_replay.h"
#include "platform/host/spy_replay/spy_ring_memory.h"
#include "spy/comm_spy.h"
#include "spyshim/spy_handshake.h"
#include "spyshim/spy_ring.h"
#include "support/pty_pair.h"
#include "support/temp_dir.h"

namespace lg {
namespace {

namespace ring = spyring;

void BM_AppendToRing(benchmark::State& run) {
    std::string error;
    auto memory = host::SpyRingMemory::Create(1, error);
    void* map = mmap(nullptr, ring::kRingSize, PROT_READ | PROT_WRITE, MAP_SHARED, memory->fd(), 0);
    const std::string bytes(static_cast<std::size_t>(run.range(0)), 'x');
    int sinceDrain = 0;
    for (auto _ : run) {
        ring::AppendRecord(map, ring::kRead, 1, bytes.data(),
                           static_cast<std::uint32_t>(bytes.size()));
        if (++sinceDrain == 32) {
            run.PauseTiming();
            memory->collect(host::SpyRingClockMs(), [](const host::SpyRingMemory::Transfer&) {});
            sinceDrain = 0;
            run.ResumeTiming();
        }
    }
    run.SetBytesProcessed(run.iterations() * run.range(0));
    munmap(map, ring::kRingSize);
}
BENCHMARK(BM_AppendToRing)->Arg(1)->Arg(64)->Arg(4096);

// A host machine whose COM1 is a pty, watched, with the spy counting and capturing.
struct WatchedPty {
    WatchedPty() {
        chmod(dir.path().c_str(), 0700);  // a runtime folder: the user's alone
        // Every port away from the machine's own devices.
        const std::string systemIni = dir.file("SYSTEM.INI");
        profile.set(systemIni, "Devices", "COM1", line.slaveName());
        for (const char* other : {"COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3"}) {
            profile.set(systemIni, "Devices", other, dir.file("no-such-device"));
        }
        host::HostPortOptions ports;
        ports.lockDirectory = dir.path();
        driver =
            std::make_unique<HostCommDriver>(profile, dir.file("SYSTEM.INI"), std::move(ports));
        api = std::make_unique<CommApi>(*driver, code);
        spy = std::make_unique<CommSpy>(code, shared);
        shared.state.PortNumber = 1;
        shared.settings.SpyConnectInDisplay = 1;
        shared.settings.DialNumber = 1;
        shared.state.connectArmed = shared.state.dialArmed = true;
        shared.state.connectHook = spy->InstallRead();
        shared.state.countHook = spy->InstallRead();
        spy->InstallWrite();
        host::SpyReplay::Options options;
        options.ringDirectory = dir.path();
        replay = std::make_unique<host::SpyReplay>(*driver, *api, options);
        driver->GetCommEventMask(0, EV_RXCHAR);  // the program watches COM1
        replay->poll();
        struct stat st;
        fstat(line.slave(), &st);
        char path[108];
        ring::SocketPathFor(dir.path().c_str(), major(st.st_rdev), minor(st.st_rdev), path,
                            sizeof path);
        map = ring::FetchRing(path, st.st_rdev, static_cast<std::uint32_t>(geteuid())).ring;
    }
    ~WatchedPty() { munmap(map, ring::kRingSize); }
    test::TempDir dir;
    test::PtyPair line;
    test::FakeProfile profile;
    std::unique_ptr<HostCommDriver> driver;
    SystemCodeSpace code;
    std::unique_ptr<CommApi> api;
    SharedRecord shared;
    std::unique_ptr<CommSpy> spy;
    std::unique_ptr<host::SpyReplay> replay;
    void* map = nullptr;
};

void BM_PollWatchedPtyWithoutTraffic(benchmark::State& run) {
    WatchedPty pty;
    for (auto _ : run) {
        pty.driver->poll();
        pty.replay->poll();
    }
}
BENCHMARK(BM_PollWatchedPtyWithoutTraffic);

void BM_PollReplayingModemReplies(benchmark::State& run) {
    WatchedPty pty;
    const std::string reply = "\r\nCONNECT 14400/ARQ\r\n";
    for (auto _ : run) {
        for (int i = 0; i < 8; ++i) {
            ring::AppendRecord(pty.map, ring::kRead, 1, reply.data(),
                               static_cast<std::uint32_t>(reply.size()));
        }
        pty.shared.state.connectArmed = true;
        pty.replay->poll();
    }
    benchmark::DoNotOptimize(pty.shared.spy.connectText);
}
BENCHMARK(BM_PollReplayingModemReplies);

}  // namespace
}  // namespace lg
