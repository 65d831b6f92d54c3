// A temporary Windows directory with a real IniProfile over it, for tests of LINEGLOW.INI.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/posix/directories.h"
#include "platform/posix/profile_ini.h"
#include "settings/settings_file.h"

namespace lg::test {

class SettingsFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        windir = MakeTemporaryDirectory("lineglow-settings-");
        ASSERT_FALSE(windir.empty());
        ini = SettingsFilePath(windir);
        profile = std::make_unique<IniProfile>(windir);
    }
    void TearDown() override {
        profile.reset();
        std::filesystem::remove_all(windir);
    }

    void writeIni(const std::string& text) {
        std::ofstream(ini, std::ios::binary | std::ios::trunc) << text;
    }
    std::string readIni() const {
        std::ifstream in(ini, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // 640 x 480 screen; the Windows 95 flag as given.
    PortSettings load(std::int16_t port, bool windows95 = false, PortSettings start = {}) {
        LoadPortSettings(*profile, ini, port, -99, windows95, 640, 480, start);
        return start;
    }
    void save(std::int16_t port, PortSettings& settings, bool windows95 = false, int left = 200,
              int top = 200) {
        SavePortSettings(*profile, ini, port, -99, windows95, left, top, settings);
    }

    std::string windir;
    std::string ini;
    std::unique_ptr<IniProfile> profile;
};

}  // namespace lg::test
