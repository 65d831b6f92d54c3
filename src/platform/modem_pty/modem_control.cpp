#include "platform/modem_pty/modem_control.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <optional>

namespace lg {

namespace {

constexpr std::size_t kLongestLine = 4096;
constexpr int kMostRings = 1000;
constexpr const char* kCommands = "ring [COUNT], hangup, send TEXT, connect MESSAGE";

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The text with its escapes decoded; nothing when an escape is bad.
std::optional<std::string> decode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
            case 'r':
                out += '\r';
                break;
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case '\\':
                out += '\\';
                break;
            case 'x': {
                int high = i + 1 < text.size() ? hexDigit(text[i + 1]) : -1;
                int low = i + 2 < text.size() ? hexDigit(text[i + 2]) : -1;
                if (high < 0 || low < 0) return std::nullopt;
                out += static_cast<char>(high * 16 + low);
                i += 2;
                break;
            }
            default:
                return std::nullopt;
        }
    }
    return out;
}

// Printable, for a message: control bytes as the escapes a command would use.
std::string shown(std::string_view text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text.substr(0, 80)) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace

std::string ModemControl::Execute(SimModem& modem, std::string_view line) {
    line = trim(line);
    std::size_t blank = line.find_first_of(" \t");
    std::string_view word = line.substr(0, blank);
    std::string_view rest = blank == std::string_view::npos ? "" : trim(line.substr(blank + 1));
    if (word == "ring") {
        int count = 1;
        if (!rest.empty()) {
            auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), count);
            if (ec != std::errc() || end != rest.data() + rest.size() || count < 1 ||
                count > kMostRings) {
                return "ring takes a count from 1 to 1000, not \"" + shown(rest) + "\"";
            }
        }
        modem.ring(count);
        return {};
    }
    if (word == "hangup" && rest.empty()) {
        modem.remoteHangup();
        return {};
    }
    if (word == "send" || word == "connect") {
        auto text = decode(rest);
        if (!text) return "bad escape in \"" + shown(rest) + "\" (\\r \\n \\t \\\\ \\xNN)";
        if (word == "send") {
            modem.receiveFromRemote(*text);
        } else {
            if (text->empty()) return "connect needs the message, for example CONNECT 9600";
            modem.setConnectMessage(*text);
        }
        return {};
    }
    return "the modem knows no command \"" + shown(line) + "\" (" + kCommands + ")";
}

void ModemControl::RemoveLeftFifos(const std::string& directory, const std::string& prefix) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        int pid = 0;
        const char* first = name.data() + prefix.size();
        const char* last = name.data() + name.size();
        auto [end, error] = std::from_chars(first, last, pid);
        if (error != std::errc() || end != last || pid <= 0) continue;
        struct stat st;
        if (lstat(entry.path().c_str(), &st) != 0 || !S_ISFIFO(st.st_mode) ||
            st.st_uid != geteuid()) {
            continue;
        }
        if (kill(pid, 0) != 0 && errno == ESRCH) unlink(entry.path().c_str());
    }
}

std::unique_ptr<ModemControl> ModemControl::Create(const std::string& directory,
                                                   const std::string& name, SimModem& modem,
                                                   Say say, std::string& error) {
    const std::string path = directory + "/" + name;
    unlink(path.c_str());
    if (mkfifo(path.c_str(), 0600) != 0) {
        error = "cannot make the FIFO " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    struct stat st;
    if (reader < 0 || fstat(reader, &st) != 0 || !S_ISFIFO(st.st_mode)) {
        error = "cannot open the FIFO " + path + ": " + std::strerror(errno);
        if (reader >= 0) close(reader);
        unlink(path.c_str());
        return nullptr;
    }
    int keeper = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    return std::unique_ptr<ModemControl>(
        new ModemControl(path, reader, keeper, modem, std::move(say)));
}

ModemControl::ModemControl(std::string path, int reader, int keeper, SimModem& modem, Say say)
    : path_(std::move(path)),
      reader_(reader),
      keeper_(keeper),
      modem_(modem),
      say_(std::move(say)) {}

ModemControl::~ModemControl() {
    waitOn(nullptr);
    if (keeper_ >= 0) close(keeper_);
    close(reader_);
    unlink(path_.c_str());
}

void ModemControl::waitOn(DescriptorWatch* loop) {
    if (loop_) loop_->watch(reader_, 0, nullptr);
    loop_ = loop;
    if (loop_) loop_->watch(reader_, DescriptorWatch::kReadable, [this] { poll(); });
}

void ModemControl::poll() {
    char buffer[1024];
    for (;;) {
        ssize_t n = read(reader_, buffer, sizeof buffer);
        if (n <= 0) break;
        pending_.append(buffer, static_cast<std::size_t>(n));
        std::size_t end;
        while ((end = pending_.find('\n')) != std::string::npos) {
            std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            if (overlong_) {
                overlong_ = false;
                continue;
            }
            if (trim(line).empty()) continue;
            std::string problem = Execute(modem_, line);
            if (!problem.empty()) say_(problem);
        }
        if (pending_.size() > kLongestLine) {
            if (!overlong_) say_("a modem command longer than 4096 characters was ignored");
            pending_.clear();
            overlong_ = true;
        }
    }
}

}  // namespace lg
