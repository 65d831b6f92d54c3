// A profile held in memory for unit tests: WIN.INI values set by the test; every private
// profile read gives its default and writes are dropped.
#pragma once

#include <cctype>
#include <map>
#include <string>
#include <string_view>

#include "platform/profile.h"

namespace lg::test {

// Sections and keys compare without case.
class MemoryProfile : public Profile {
  public:
    void set(std::string_view section, std::string_view key, std::string value) {
        values_[keyOf(section, key)] = std::move(value);
    }

    std::int16_t GetPrivateProfileInt(std::string_view, std::string_view, std::int16_t def,
                                      std::string_view) override {
        return def;
    }
    std::string GetPrivateProfileString(std::string_view, std::string_view, std::string_view def,
                                        std::size_t, std::string_view) override {
        return std::string(def);
    }
    bool WritePrivateProfileString(std::string_view, std::string_view, std::string_view,
                                   std::string_view) override {
        return false;
    }
    std::string GetProfileString(std::string_view section, std::string_view key,
                                 std::string_view def, std::size_t bufferSize) override {
        auto it = values_.find(keyOf(section, key));
        std::string value = it == values_.end() ? std::string(def) : it->second;
        if (bufferSize > 0 && value.size() > bufferSize - 1) value.resize(bufferSize - 1);
        return value;
    }
    void Flush() override {}

  private:
    static std::string keyOf(std::string_view section, std::string_view key) {
        std::string k;
        for (char c : section) k += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        k += '\n';
        for (char c : key) k += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return k;
    }
    std::map<std::string, std::string> values_;
};

}  // namespace lg::test
