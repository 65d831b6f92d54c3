// The parallel port through ppdev (parport_pc) in layout 6: another program writes the data
// register, and the lamps of the data and status registers show what ppdev reads back, bit for
// bit; while another program keeps the port claimed, Lineglow goes on without waiting for it.
#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <filesystem>

#include "guest_ports.h"
#include "guest_program.h"
#include "run_binary.h"
#include "support/temp_dir.h"

namespace lg::test {
namespace {

struct Registers {
    unsigned char data = 0, status = 0;
};

// Writes the data register as a printer driver would, and reads both registers back.
std::optional<Registers> WriteData(unsigned char data) {
    const int fd = ::open("/dev/parport0", O_RDWR);
    if (fd < 0) return std::nullopt;
    Registers read;
    const bool ok = ::ioctl(fd, PPCLAIM) == 0 && ::ioctl(fd, PPWDATA, &data) == 0 &&
                    ::ioctl(fd, PPRDATA, &read.data) == 0 &&
                    ::ioctl(fd, PPRSTATUS, &read.status) == 0;
    ::ioctl(fd, PPRELEASE);
    ::close(fd);
    if (!ok) return std::nullopt;
    return read;
}

// Layout 6: column 0 the data register, 1 the status register; row r shows bit 7 - r.
bool Lit(const QImage& panel, int column, int bit) {
    return panel.pixelColor(5 + 39 * column, 13 + 7 * (7 - bit)) == QColor(255, 0, 0);
}

// Lineglow on LPT1 (/dev/parport0) for a moment, its panel saved to dir's shot.png.
ProgramResult SnapshotOfLpt1(TempDir& dir) {
    std::filesystem::create_directories(dir.file("win"));
    dir.write("win/SYSTEM.INI", DevicesSection(kNoGuestDevice).map("LPT1", "/dev/parport0").text());
    dir.write("win/LINEGLOW.INI", MainSection());
    dir.write("run.scn", "at 1500 snapshot " + dir.file("shot.png") + "\nat 1600 end\n");
    return RunLineglow({"--machine", "host", "--scenario", dir.file("run.scn"), "--windir",
                        dir.file("win"), "--progdir", dir.file("prog"), "129"});
}

class ParallelPort : public ::testing::TestWithParam<int> {};

TEST_P(ParallelPort, DataAndStatusLampsShowTheRegisters) {
    if (!Cable::Present()) GTEST_SKIP() << "runs in the kernel rig's guest";
    const std::optional<Registers> written = WriteData(static_cast<unsigned char>(GetParam()));
    ASSERT_TRUE(written) << "ppdev refused";
    TempDir dir;
    ProgramResult result = SnapshotOfLpt1(dir);
    ASSERT_EQ(result.status, 0) << result.err;
    QImage shot(QString::fromStdString(dir.file("shot.png")));
    ASSERT_EQ(shot.width(), 122) << "the client area of layout 6";
    for (int bit = 0; bit < 8; ++bit) {
        EXPECT_EQ(Lit(shot, 0, bit), (written->data >> bit) & 1) << "data bit " << bit;
        EXPECT_EQ(Lit(shot, 1, bit), (written->status >> bit) & 1) << "status bit " << bit;
    }
}

// A programmer or a print job keeps the port claimed: a claim of Lineglow's would wait for it,
// and the whole program with it.
TEST(ParallelPortClaimed, TheProgramGoesOnWhileAnotherHoldsThePort) {
    if (!Cable::Present()) GTEST_SKIP() << "runs in the kernel rig's guest";
    const int holder = ::open("/dev/parport0", O_RDWR | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::ioctl(holder, PPCLAIM), 0);
    TempDir dir;
    ProgramResult result = SnapshotOfLpt1(dir);
    ::ioctl(holder, PPRELEASE);
    ::close(holder);
    EXPECT_FALSE(result.hung) << "the program waited for the port";
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(std::filesystem::exists(dir.file("shot.png")));
}

INSTANTIATE_TEST_SUITE_P(Values, ParallelPort, ::testing::Values(0x00, 0xA5, 0x5A, 0xFF),
                         [](const auto& info) { return "Data" + std::to_string(info.param); });

}  // namespace
}  // namespace lg::test
