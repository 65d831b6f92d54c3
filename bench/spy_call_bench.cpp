// A program's ReadComm and WriteComm through the comm API, with and without the comm spy's
// interception (counting the watched port's bytes), and bulk reads through it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <vector>

#include "bench_iterations.h"
#include "platform/comm_api.h"
#include "platform/core/system_code_space.h"
#include "spy/comm_spy.h"
#include "support/quiet_comm_driver.h"

namespace lg {
namespace {

// A port that always has data: a read fills the whole buffer, a write takes every byte.
class StreamingDriver final : public test::QuietCommDriver {
  public:
    StreamingDriver() : data_(32768) {
        for (std::size_t i = 0; i < data_.size(); ++i) data_[i] = static_cast<std::uint8_t>(i);
    }
    std::int16_t ReadComm(std::int16_t, std::uint8_t* buffer, std::int16_t size) override {
        std::copy_n(data_.data(), size, buffer);
        return size;
    }

  private:
    std::vector<std::uint8_t> data_;
};

constexpr std::int16_t kWatchedId = 0;

struct SpyRig {
    StreamingDriver driver;
    SystemCodeSpace code;
    CommApi comm{driver, code};
    SharedRecord shared;
    CommSpy spy{code, shared};

    explicit SpyRig(bool intercepted) {
        shared.state.PortNumber = kWatchedId + 1;
        shared.settings.SpySpeedInDisplay = 1;
        if (intercepted) {
            spy.InstallRead();
            spy.InstallWrite();
            shared.state.countHook = true;
            shared.state.writeHook = true;
        }
    }
};

// Arg: 1 with the interception, 0 without.
void BM_ReadComm(benchmark::State& run) {
    SpyRig rig(run.range(0) == 1);
    std::array<std::uint8_t, 16> buffer{};
    for (auto _ : run) {
        benchmark::DoNotOptimize(rig.comm.ReadComm(kWatchedId, buffer.data(), 16));
    }
}
BENCHMARK(BM_ReadComm)->Arg(0)->Arg(1)->Apply(bench::FixedIterations);

void BM_WriteComm(benchmark::State& run) {
    SpyRig rig(run.range(0) == 1);
    const std::array<std::uint8_t, 16> buffer{};
    for (auto _ : run) {
        benchmark::DoNotOptimize(rig.comm.WriteComm(kWatchedId, buffer.data(), 16));
    }
}
BENCHMARK(BM_WriteComm)->Arg(0)->Arg(1)->Apply(bench::FixedIterations);

// Reads of 32767 bytes through the interception: counted, never examined.
void BM_BulkReadIntercepted(benchmark::State& run) {
    SpyRig rig(true);
    std::vector<std::uint8_t> buffer(32767);
    for (auto _ : run) {
        benchmark::DoNotOptimize(rig.comm.ReadComm(kWatchedId, buffer.data(), 32767));
        benchmark::ClobberMemory();
    }
    run.SetBytesProcessed(static_cast<std::int64_t>(run.iterations()) * 32767);
}
BENCHMARK(BM_BulkReadIntercepted)->Apply(bench::FixedIterations);

}  // namespace
}  // namespace lg
