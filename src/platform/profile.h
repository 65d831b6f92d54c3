// Profile files (LINEGLOW.INI, SYSTEM.INI, WIN.INI) with the usual semantics: sections and keys
// without regard to case, values trimmed, strings cut to the caller's buffer less one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lg {

class Profile {
  public:
    virtual ~Profile() = default;
    // A leading sign and decimal digits give the value (16-bit); a missing key gives def; a
    // value without a leading number gives 0.
    virtual std::int16_t GetPrivateProfileInt(std::string_view section, std::string_view key,
                                              std::int16_t def, std::string_view path) = 0;
    // At most bufferSize - 1 characters.
    virtual std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                                std::string_view def, std::size_t bufferSize,
                                                std::string_view path) = 0;
    // Writes are kept in memory until Flush; false when the value cannot be recorded.
    virtual bool WritePrivateProfileString(std::string_view section, std::string_view key,
                                           std::string_view value, std::string_view path) = 0;
    // WIN.INI in the Windows directory.
    virtual std::string GetProfileString(std::string_view section, std::string_view key,
                                         std::string_view def, std::size_t bufferSize) = 0;
    // Writes every changed file to disk (each file once, atomically).
    virtual void Flush() = 0;
    // Writes the file at path to disk now, when it has changes. False, with the reason in
    // error (one line for the user, naming the file), when it could not be written; its changes
    // are kept and tried again at the next Flush.
    virtual bool FlushFile(std::string_view path, std::string& error) {
        (void)path;
        (void)error;
        Flush();
        return true;
    }
};

}  // namespace lg
