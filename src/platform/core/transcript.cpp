#include "platform/core/transcript.h"

#include <cstdio>

#include "platform/messages.h"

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

void Transcript::sound(std::string_view path) {
    write("Sound: " + std::string(path));
}

void Transcript::exec(std::string_view commandLine) {
    write("Exec: " + std::string(commandLine));
}

void Transcript::help(std::string_view file, std::string_view what) {
    write("Help: " + std::string(file) + " " + std::string(what));
}

void Transcript::helpCall(std::string_view file, UINT command, std::uint32_t data) {
    switch (command) {
        case HELP_CONTEXT:
            help(file, std::to_string(data));
            break;
        case HELP_INDEX:
            help(file, "INDEX");
            break;
        case HELP_QUIT:
            help(file, "QUIT");
            break;
        default:
            help(file, "COMMAND " + std::to_string(command));
            break;
    }
}

void Transcript::caption(std::string_view text) {
    write("Caption: " + std::string(text));
}

void Transcript::dialog(std::string_view caption) {
    write("Dialog: " + std::string(caption));
}

void Transcript::dialogClosed(std::string_view caption) {
    write("Dialog closed: " + std::string(caption));
}

void Transcript::colourDialog(std::string_view initial, std::string_view answer) {
    write("ChooseColor: " + std::string(initial) + " -> " + std::string(answer));
}

void Transcript::beep() {
    write("Beep");
}

}  // namespace lg
