// Saving a port section (about 50 keys, one flush) and reading 50 keys from LINEGLOW.INI.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/posix/directories.h"
#include "platform/posix/profile_ini.h"

namespace {

constexpr int kKeys = 50;
constexpr const char* kSection = "LineglowMonitor on COM1";

std::string KeyName(int i) {
    return "Setting number " + std::to_string(i);
}

class TemporaryWindowsDirectory {
  public:
    TemporaryWindowsDirectory() : path_(lg::MakeTemporaryDirectory("lineglow-bench-")) {}
    ~TemporaryWindowsDirectory() { std::filesystem::remove_all(path_); }
    const std::string& path() const { return path_; }
    std::string ini() const { return path_ + "/LINEGLOW.INI"; }

  private:
    std::string path_;
};

void BM_SaveSection(benchmark::State& state) {
    TemporaryWindowsDirectory dir;
    lg::IniProfile profile(dir.path());
    const std::string ini = dir.ini();
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < kKeys; ++i) {
            profile.WritePrivateProfileString(kSection, KeyName(i), std::to_string(round + i), ini);
        }
        profile.Flush();
    }
}
BENCHMARK(BM_SaveSection);

void BM_ReadFiftyKeys(benchmark::State& state) {
    TemporaryWindowsDirectory dir;
    const std::string ini = dir.ini();
    {
        lg::IniProfile writer(dir.path());
        for (int i = 0; i < kKeys; ++i) {
            writer.WritePrivateProfileString(kSection, KeyName(i), std::to_string(i), ini);
        }
    }
    // An older file, as at a normal start: its stamp alone shows that it has not changed.
    const struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    ::utimensat(AT_FDCWD, ini.c_str(), times, 0);

    lg::IniProfile profile(dir.path());
    for (auto _ : state) {
        for (int i = 0; i < kKeys; ++i) {
            benchmark::DoNotOptimize(profile.GetPrivateProfileInt(kSection, KeyName(i), 0, ini));
        }
    }
}
BENCHMARK(BM_ReadFiftyKeys);

}  // namespace
