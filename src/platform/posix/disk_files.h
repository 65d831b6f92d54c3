// The program's files on the file system of the machine Lineglow runs on. Both machines keep
// their files there: the host in its folders, the emulated PC in the Windows and program folders
// of its run.
#pragma once

#include "platform/files.h"

namespace lg {

class DiskFiles final : public Files {
  public:
    std::optional<bool> Exists(const std::string& path) override;
    bool CanOpen(const std::string& path) override;
    bool Remove(const std::string& path) override;
    FileEnd ReadEnd(const std::string& path, std::size_t maxBytes) override;
    std::string WriteWhole(const std::string& path, std::string_view text) override;
    AppendResult Append(const std::string& path, std::string_view text) override;
    bool TakeBack(const std::string& path, const AppendResult& append) override;
    FileTail ReadTail(const std::string& path, std::size_t maxBytes) override;
    std::unique_ptr<HeldEntry> HoldEntry(const std::string& path, const AppendResult& append,
                                         std::uint64_t offset) override;
    bool EntryIsHeld(const std::string& path, std::uint64_t offset) override;
};

}  // namespace lg
