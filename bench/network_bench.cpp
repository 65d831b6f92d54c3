// Ports on the network: what the RFC 2217 client costs per byte of data and per notification,
// and what one sampling tick costs on the host driver's network path (connected to the tests'
// server on the loopback, woken by readiness, so that the tick itself makes no system call).
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/host/host_comm_driver.h"
#include "platform/host/host_hardware.h"
#include "platform/host/network/rfc2217/com_port_client.h"
#include "platform/uart_registers.h"
#include "support/memory_profile.h"
#include "support/rfc2217_test_server.h"
#include "support/test_loop.h"

namespace {

using namespace lg;
using namespace lg::host::rfc2217;

ComPortClient agreedClient() {
    ComPortClient client(0);
    const std::vector<std::uint8_t> agree{255, 253, 44, 255, 253, 0, 255, 251, 0};
    std::vector<std::uint8_t> data;
    client.receive(agree.data(), agree.size(), data);
    client.consumed(client.output().size());
    return client;
}

void BM_ClientData(benchmark::State& state) {
    ComPortClient client = agreedClient();
    std::vector<std::uint8_t> chunk(4096, 'x');
    for (std::size_t i = 0; i < chunk.size(); i += 64) chunk[i] = 255;  // escaped IAC now and then
    for (std::size_t i = 0; i + 1 < chunk.size(); i += 64) chunk[i + 1] = 255;
    std::vector<std::uint8_t> data;
    data.reserve(chunk.size());
    for (auto _ : state) {
        data.clear();
        client.receive(chunk.data(), chunk.size(), data);
        benchmark::DoNotOptimize(data.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * chunk.size()));
}
BENCHMARK(BM_ClientData);

void BM_ClientModemStateNotification(benchmark::State& state) {
    ComPortClient client = agreedClient();
    const std::vector<std::uint8_t> notification{255, 250, 44, 107, 0xB8, 255, 240};
    std::vector<std::uint8_t> data;
    for (auto _ : state) {
        client.receive(notification.data(), notification.size(), data);
        benchmark::DoNotOptimize(client.modemState());
    }
}
BENCHMARK(BM_ClientModemStateNotification);

// The driver calls of one serial tick: the MSR copy, the event word, RI from the register view,
// the line settings for the status texts.
void BM_TickOnNetworkPort(benchmark::State& state) {
    test::Rfc2217TestServer server;
    server.setModemLines(0xB0);
    test::MemoryProfile profile;
    test::TestLoop loop;
    host::HostPortOptions options;
    // COM1 on the network; every other port on nothing of this machine.
    options.devices.push_back({host::PortId{host::PortKind::Serial, 1}, server.address()});
    for (int i = 1; i < kPortCount; ++i) {
        options.devices.push_back({host::PortAtIndex(i), "/nonexistent/lineglow-bench"});
    }
    options.watch = &loop;
    options.scheduler = &loop.scheduler();
    options.notes = [](const std::string&) {};
    HostCommDriver driver(profile, "/w/SYSTEM.INI", std::move(options));
    HostHardware hardware(driver);
    driver.GetPortCondition(0);
    if (!loop.runUntil([&] { return driver.GetPortCondition(0) == PortCondition::Ok; })) {
        state.SkipWithError("the server did not answer");
        return;
    }
    DCB dcb;
    for (auto _ : state) {
        const std::uint8_t* record = driver.SetCommEventMask(0, 0);
        benchmark::DoNotOptimize(record[kCommRecordMsrOffset]);
        benchmark::DoNotOptimize(driver.GetCommEventMask(0, EV_RXCHAR | EV_TXEMPTY));
        benchmark::DoNotOptimize(hardware.inp(0x3F8 + uart::kMsr));
        benchmark::DoNotOptimize(driver.GetCommState(0, dcb));
    }
}
BENCHMARK(BM_TickOnNetworkPort);

}  // namespace
