#include "platform/posix/profile_ini.h"

#include <cstdio>
#include <utility>

namespace lg {

namespace {

void PrintToStandardError(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
}

std::string CutToBuffer(std::string text, std::size_t bufferSize) {
    const std::size_t limit = bufferSize == 0 ? 0 : bufferSize - 1;
    if (text.size() > limit) text.resize(limit);
    return text;
}

}  // namespace

IniProfile::IniProfile(std::string windowsDirectory, ErrorReporter reportError)
    : windowsDirectory_(std::move(windowsDirectory)),
      reportError_(reportError ? std::move(reportError) : PrintToStandardError) {}

IniProfile::~IniProfile() {
    Flush();
}

IniProfile::CachedFile& IniProfile::current(std::string_view path) {
    auto it = files_.find(path);
    if (it == files_.end()) it = files_.emplace(std::string(path), CachedFile{}).first;
    CachedFile& file = it->second;
    if (file.dirty) return file;

    const std::string diskPath = ResolvePathIgnoringCase(it->first);
    if (!file.loaded) RemoveStaleTemporariesOf(diskPath);
    const FileStamp stamp = StampOf(diskPath);
    const bool unchanged = file.loaded && diskPath == file.diskPath && stamp == file.stamp &&
                           file.unreadable.empty() && !StampIsRecent(stamp);
    if (!unchanged) reload(file, diskPath, stamp);
    return file;
}

void IniProfile::reload(CachedFile& file, const std::string& diskPath, const FileStamp& stamp) {
    ReadResult read = ReadWholeFile(diskPath);
    file.diskPath = diskPath;
    file.loaded = true;
    file.unreadable.clear();
    switch (read.status) {
        case ReadStatus::Ok:
            file.stamp = read.stamp;
            if (read.content != file.text) {
                file.document = ProfileDocument::Parse(read.content);
                file.text = std::move(read.content);
            }
            break;
        case ReadStatus::Missing:
            file.stamp = stamp;
            file.document = ProfileDocument{};
            file.text.clear();
            break;
        case ReadStatus::Unreadable:
            file.stamp = stamp;
            file.document = ProfileDocument{};
            file.text.clear();
            file.unreadable = read.error;
            break;
    }
}

std::int16_t IniProfile::GetPrivateProfileInt(std::string_view section, std::string_view key,
                                              std::int16_t def, std::string_view path) {
    const auto value = current(path).document.Find(section, key);
    return value ? ParseProfileInt(*value) : def;
}

std::string IniProfile::GetPrivateProfileString(std::string_view section, std::string_view key,
                                                std::string_view def, std::size_t bufferSize,
                                                std::string_view path) {
    auto value = current(path).document.Find(section, key);
    return CutToBuffer(value ? std::move(*value) : std::string(def), bufferSize);
}

bool IniProfile::WritePrivateProfileString(std::string_view section, std::string_view key,
                                           std::string_view value, std::string_view path) {
    CachedFile& file = current(path);
    if (!file.document.Set(section, key, value)) return false;
    if (file.document.lastSetChanged()) file.dirty = true;
    return true;
}

std::string IniProfile::GetProfileString(std::string_view section, std::string_view key,
                                         std::string_view def, std::size_t bufferSize) {
    return GetPrivateProfileString(section, key, def, bufferSize, windowsDirectory_ + "/WIN.INI");
}

void IniProfile::Flush() {
    for (auto& [path, file] : files_) {
        if (file.dirty) write(file);
    }
}

bool IniProfile::FlushFile(std::string_view path, std::string& error) {
    auto it = files_.find(path);
    if (it == files_.end() || !it->second.dirty) return true;
    CachedFile& file = it->second;
    if (store(file, error)) return true;
    error = "cannot write " + file.diskPath + ": " + error;
    file.failureReported = true;  // the caller tells the user
    return false;
}

void IniProfile::write(CachedFile& file) {
    std::string error;
    if (store(file, error) || file.failureReported) return;
    reportError_("lineglow: cannot write " + file.diskPath + ": " + error);
    file.failureReported = true;
}

bool IniProfile::store(CachedFile& file, std::string& error) {
    std::string text = file.document.Serialize();
    // A file that exists but could not be read is never replaced: its content would be lost.
    error = file.unreadable;
    if (!error.empty() || !ReplaceFileAtomically(file.diskPath, text, &error)) return false;
    file.dirty = false;
    file.text = std::move(text);
    file.stamp = StampOf(file.diskPath);
    return true;
}

}  // namespace lg
