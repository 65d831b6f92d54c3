#include "platform/core/transcript.h"

#include <cstdio>

namespace lg {

void Transcript::write(std::string line) {
    if (!enabled_) return;
    if (!printing_) {
        lines_.push_back(std::move(line));
        return;
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

void Transcript::messageBox(std::string_view caption, std::string_view text,
                            std::string_view answer) {
    write("MessageBox[" + std::string(caption) + "]: " + std::string(text) + " -> " +
         std::string(answer));
}

void Transcript::sound(std::string_view path) { write("Sound: " + std::string(path)); }

void Transcript::exec(std::string_view commandLine) {
    write("Exec: " + std::string(commandLine));
}

void Transcript::help(std::string_view file, std::string_view what) {
    write("Help: " + std::string(file) + " " + std::string(what));
}

void Transcript::caption(std::string_view text) { write("Caption: " + std::string(text)); }

}  // namespace lg
