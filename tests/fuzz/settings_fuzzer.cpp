// The settings store under libFuzzer: any LINEGLOW.INI loads for any port, the section saved
// from it loads again, and after that one round saving and loading changes nothing more (a
// value read with its quotes taken off may lose them once).
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "platform/core/profile_document.h"
#include "settings/settings_file.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

// The profile functions over documents held in memory, as the INI files on disk behave.
class DocumentProfile : public lg::Profile {
  public:
    lg::ProfileDocument& document(std::string_view path) { return files_[std::string(path)]; }

    std::int16_t GetPrivateProfileInt(std::string_view section, std::string_view key,
                                      std::int16_t def, std::string_view path) override {
        const auto value = document(path).Find(section, key);
        return value ? lg::ParseProfileInt(*value) : def;
    }
    std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                        std::string_view def, std::size_t bufferSize,
                                        std::string_view path) override {
        const auto value = document(path).Find(section, key);
        std::string text = value ? *value : std::string(def);
        const std::size_t limit = bufferSize == 0 ? 0 : bufferSize - 1;
        if (text.size() > limit) text.resize(limit);
        return text;
    }
    bool WritePrivateProfileString(std::string_view section, std::string_view key,
                                   std::string_view value, std::string_view path) override {
        return document(path).Set(section, key, value);
    }
    std::string GetProfileString(std::string_view, std::string_view, std::string_view def,
                                 std::size_t) override {
        return std::string(def);
    }
    void Flush() override {}

  private:
    std::map<std::string, lg::ProfileDocument> files_;
};

constexpr const char* kIni = "/win/LINEGLOW.INI";
constexpr std::int16_t kPorts[] = {0, 1, 2, 3, 4, 129, 130, 131};

struct Run {
    std::int16_t port;
    std::int16_t commandLinePort;
    bool windows95;
    int screenWidth;
    int screenHeight;
};

lg::PortSettings Load(DocumentProfile& profile, const Run& run) {
    lg::PortSettings settings;
    lg::LoadPortSettings(profile, kIni, run.port, run.commandLinePort, run.windows95,
                         run.screenWidth, run.screenHeight, settings);
    return settings;
}

void Save(DocumentProfile& profile, const Run& run, lg::PortSettings settings) {
    lg::SavePortSettings(profile, kIni, run.port, run.commandLinePort, run.windows95,
                         settings.WindowPositionX, settings.WindowPositionY, settings);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    Run run;
    run.port = input.ConsumeBool() ? input.PickValueInArray(kPorts)
                                   : input.ConsumeIntegral<std::int16_t>();
    run.commandLinePort = input.ConsumeBool() ? input.PickValueInArray(kPorts) : -99;
    run.windows95 = input.ConsumeBool();
    run.screenWidth = input.ConsumeIntegralInRange(40, 4096);
    run.screenHeight = input.ConsumeIntegralInRange(40, 4096);
    const std::string text = input.ConsumeRemainingBytesAsString();

    DocumentProfile profile;
    profile.document(kIni) = lg::ProfileDocument::Parse(text);
    const lg::PortSettings first = Load(profile, run);
    lg::ReadDefaultPort(profile, kIni);
    lg::ReadShowLogo(profile, kIni);

    Save(profile, run, first);
    const std::string saved = profile.document(kIni).Serialize();
    Require(lg::ProfileDocument::Parse(saved).Serialize() == saved);
    const lg::PortSettings second = Load(profile, run);

    Save(profile, run, second);
    const lg::PortSettings third = Load(profile, run);
    Require(third == second);
    Save(profile, run, third);
    return 0;
}
