// A profile held in memory: GetPrivateProfileString answers from set() values.
#pragma once

#include <cctype>
#include <map>
#include <string>
#include <tuple>

#include "platform/profile.h"

namespace lg::test {

class FakeProfile : public Profile {
  public:
    void set(std::string_view path, std::string_view section, std::string_view key,
             std::string_view value) {
        values_[keyOf(path, section, key)] = std::string(value);
    }

    std::int16_t GetPrivateProfileInt(std::string_view section, std::string_view key,
                                      std::int16_t def, std::string_view path) override {
        auto found = values_.find(keyOf(path, section, key));
        return found == values_.end() ? def
                                      : static_cast<std::int16_t>(std::atoi(found->second.c_str()));
    }
    std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                        std::string_view def, std::size_t bufferSize,
                                        std::string_view path) override {
        auto found = values_.find(keyOf(path, section, key));
        std::string value = found == values_.end() ? std::string(def) : found->second;
        if (bufferSize == 0) return {};
        return value.substr(0, bufferSize - 1);
    }
    bool WritePrivateProfileString(std::string_view section, std::string_view key,
                                   std::string_view value, std::string_view path) override {
        set(path, section, key, value);
        return true;
    }
    std::string GetProfileString(std::string_view section, std::string_view key,
                                 std::string_view def, std::size_t bufferSize) override {
        return GetPrivateProfileString(section, key, def, bufferSize, "WIN.INI");
    }
    void Flush() override {}

  private:
    static std::string lower(std::string_view text) {
        std::string result(text);
        for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return result;
    }
    static std::tuple<std::string, std::string, std::string> keyOf(std::string_view path,
                                                                   std::string_view section,
                                                                   std::string_view key) {
        return {std::string(path), lower(section), lower(key)};
    }
    std::map<std::tuple<std::string, std::string, std::string>, std::string> values_;
};

}  // namespace lg::test
