#include "platform/core/dialog_directory.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/ascii_text.h"

namespace lg {

namespace fs = std::filesystem;

namespace {

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool HasWildcards(std::string_view text) {
    return text.find_first_of("*?") != std::string_view::npos;
}

std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

bool LessNoCase(const std::string& a, const std::string& b) {
    const std::string upperA = ToUpperAscii(a);
    const std::string upperB = ToUpperAscii(b);
    return upperA != upperB ? upperA < upperB : a < b;
}

}  // namespace

bool MatchesMask(std::string_view name, std::string_view mask) {
    if (mask == "*.*" || mask == "*") return true;
    // Iterative match with one back-tracking point per "*".
    std::size_t n = 0, m = 0, starMask = std::string_view::npos, starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == '?' || Lower(mask[m]) == Lower(name[n]))) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask[m] == '*') {
            starMask = m++;
            starName = n;
        } else if (starMask != std::string_view::npos) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    return m == mask.size();
}

DirectoryLister::DirectoryLister(std::string currentDirectory, std::string home)
    : current_(std::move(currentDirectory)), home_(std::move(home)) {
    std::error_code ec;
    if (current_.empty()) current_ = fs::current_path(ec).string();
    if (current_.empty()) current_ = "/";
    if (home_.empty()) {
        const char* env = std::getenv("HOME");
        home_ = env && *env ? env : "/";
    }
    current_ = WithoutTrailingSlash(current_);
    home_ = WithoutTrailingSlash(home_);
}

std::string DirectoryLister::fullPath(std::string_view name) const {
    std::string text(name);
    if (text == "~" || text.starts_with("~/")) text = home_ + text.substr(1);
    if (text.empty() || text.front() != '/') text = current_ + "/" + text;
    const bool trailingSlash = text.back() == '/';
    std::string result = fs::path(text).lexically_normal().string();
    // lexically_normal keeps "dir/" as "dir/" but turns "dir/.." into "" parts; mend both ends.
    if (result.empty()) result = "/";
    if (!trailingSlash && result.size() > 1 && result.back() == '/') result.pop_back();
    if (trailingSlash && result.back() != '/') result += '/';
    return result;
}

std::optional<DirectoryListing> DirectoryLister::list(std::string_view path, bool files,
                                                      bool directories, bool drives) const {
    std::string full = fullPath(path.empty() ? "*.*" : path);
    std::string directory;
    std::string mask;
    const std::size_t slash = full.find_last_of('/');
    directory = slash == 0 ? "/" : full.substr(0, slash);
    mask = full.substr(slash + 1);
    std::error_code ec;
    if (mask.empty()) {
        mask = "*.*";
    } else if (!HasWildcards(mask) && fs::is_directory(full, ec)) {
        directory = full;
        mask = "*.*";
    }
    if (!fs::is_directory(directory, ec)) return std::nullopt;
    fs::directory_iterator it(directory, fs::directory_options::skip_permission_denied, ec);
    if (ec) return std::nullopt;

    DirectoryListing listing;
    listing.directory = directory;
    listing.mask = mask;
    std::vector<std::string> fileNames;
    std::vector<std::string> directoryNames;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const std::string name = it->path().filename().string();
        if (name.empty() || name.front() == '.') continue;
        std::error_code kindError;
        if (it->is_directory(kindError)) {
            directoryNames.push_back(name);
        } else if (it->is_regular_file(kindError) && MatchesMask(name, mask)) {
            fileNames.push_back(name);
        }
    }
    std::sort(fileNames.begin(), fileNames.end(), LessNoCase);
    std::sort(directoryNames.begin(), directoryNames.end(), LessNoCase);
    if (files) {
        for (const std::string& name : fileNames) listing.entries.push_back({name, name, false});
    }
    if (directories) {
        if (directory != "/") listing.entries.push_back({"[..]", "../", true});
        for (const std::string& name : directoryNames)
            listing.entries.push_back({"[" + name + "]", name + "/", true});
    }
    if (drives) {
        listing.entries.push_back({"[-/-]", "/", true});
        listing.entries.push_back({"[-~-]", home_ == "/" ? "/" : home_ + "/", true});
    }
    return listing;
}

}  // namespace lg
