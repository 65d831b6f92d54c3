// The profile functions over INI files on disk. Each file is parsed once and kept; writes change
// the kept copy only, and Flush writes every changed file once, atomically. A file that has no
// unwritten changes is checked on disk before each read, so edits made by hand are seen.
// Used from one thread.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/profile_document.h"
#include "platform/posix/profile_file.h"
#include "platform/profile.h"

namespace lg {

class IniProfile : public Profile {
  public:
    // Receives one line per file that could not be written; the default prints it on standard
    // error.
    using ErrorReporter = std::function<void(const std::string& line)>;

    // WIN.INI is looked for in windowsDirectory.
    explicit IniProfile(std::string windowsDirectory, ErrorReporter reportError = {});
    ~IniProfile() override;  // flushes
    IniProfile(const IniProfile&) = delete;
    IniProfile& operator=(const IniProfile&) = delete;

    std::int16_t GetPrivateProfileInt(std::string_view section, std::string_view key,
                                      std::int16_t def, std::string_view path) override;
    std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                        std::string_view def, std::size_t bufferSize,
                                        std::string_view path) override;
    bool WritePrivateProfileString(std::string_view section, std::string_view key,
                                   std::string_view value, std::string_view path) override;
    std::string GetProfileString(std::string_view section, std::string_view key,
                                 std::string_view def, std::size_t bufferSize) override;
    void Flush() override;
    bool FlushFile(std::string_view path, std::string& error) override;

  private:
    struct CachedFile {
        std::string diskPath;  // where the file was found, or where it will be created
        ProfileDocument document;
        std::string text;  // what the disk held at the last read or write
        FileStamp stamp;   // of that content
        bool loaded = false;
        bool dirty = false;
        std::string unreadable;  // the reason, when the file exists but cannot be read
        bool failureReported = false;
    };

    CachedFile& current(std::string_view path);
    void reload(CachedFile& file, const std::string& diskPath, const FileStamp& stamp);
    void write(CachedFile& file);
    // Replaces the file on disk with the kept copy; false with the system's reason.
    bool store(CachedFile& file, std::string& error);

    std::string windowsDirectory_;
    ErrorReporter reportError_;
    std::map<std::string, CachedFile, std::less<>> files_;
};

}  // namespace lg
