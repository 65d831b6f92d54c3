// The directory side of the file dialogs: the program's current directory, the listings of
// DlgDirList and full-path expansion, on Linux paths. Names keep their case and length; masks
// match without regard to case ("*.wav" also finds RING.WAV) and "*.*" matches every name.
// Hidden entries (names starting with ".") are not listed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lg {

struct DirectoryEntry {
    std::string shown;     // the list entry: "ring.wav", "[media]", "[..]", "[-/-]", "[-~-]"
    std::string selected;  // what selecting it gives: "ring.wav", "media/", "../", "/", "/home/u/"
    bool directory = false;  // a directory or drive
};

struct DirectoryListing {
    std::string directory;  // absolute, without "/" at the end (the root is "/")
    std::string mask;
    std::vector<DirectoryEntry> entries;
};

class DirectoryLister {
  public:
    // Empty arguments: the process's working directory and $HOME.
    explicit DirectoryLister(std::string currentDirectory = {}, std::string home = {});

    const std::string& current() const { return current_; }
    void setCurrent(std::string directory) { current_ = std::move(directory); }
    const std::string& home() const { return home_; }

    // path: a directory, a mask, or a directory followed by a mask; a directory alone lists
    // "*.*". files: ordinary files matching the mask; directories and drives: the
    // subdirectories (with "[..]" below the root) and the two drives. Nothing when the
    // directory does not exist or cannot be read.
    std::optional<DirectoryListing> list(std::string_view path, bool files, bool directories,
                                         bool drives) const;

    // The current directory in front of a relative name, "~" and "~/..." as the home folder,
    // "." and ".." resolved; a "/" at the end is kept.
    std::string fullPath(std::string_view name) const;

  private:
    std::string current_;
    std::string home_;
};

// DOS-style wildcard match without regard to case: "*" any run, "?" one character; "*.*"
// matches everything.
bool MatchesMask(std::string_view name, std::string_view mask);

}  // namespace lg
