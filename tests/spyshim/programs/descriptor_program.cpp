// A program that gives a descriptor number first to a file and then to the serial port (or the
// other way round), ending the first one in one of the many ways a program can:
//   descriptor_program WAY PORT FILE
// It writes "file" to the file, ends it, gets the port at the same number and writes "ok" to
// it, one write() each. Ways:
//   fclose       the file's descriptor wrapped by fdopen and ended by fclose; the port opened
//                by fopen
//   close_range  ended by close_range; the port opened by fopen
//   closefrom    ended by closefrom; the port opened by fopen
//   freopen      the file opened by fopen, the port put in its place by freopen
//   dup3         the port's descriptor copied over the file's by dup3
//   spawn        a child started by posix_spawn whose file actions open the port at the
//                file's number; the child writes "ok"
//   exec         the file opened with O_CLOEXEC; the program runs itself again by exec and
//                opens the port by fopen at the number the file had
//   port-then-file  the other way round: the port first (it gets "ok"), ended by fclose, then
//                the file by fopen at its number (it gets "file", which is no traffic)
// Exits 0 when everything went as described, 5 when the number was not the same.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

extern char** environ;

namespace {

bool put(int fd, const char* text) {
    return write(fd, text, std::strlen(text)) == static_cast<ssize_t>(std::strlen(text));
}

int openFile(const char* file, int flags = 0) {
    return open(file, O_WRONLY | O_CREAT | O_TRUNC | flags, 0600);
}

// The port by fopen, which the C library opens by its own means.
int portByFopen(const char* port, int expected) {
    FILE* f = std::fopen(port, "w");
    if (!f) return -1;
    int fd = fileno(f);
    if (fd != expected) std::exit(5);
    return fd;  // left open: the program ends soon
}

int fileThenPort(const std::string& way, const char* port, const char* file) {
    if (way == "freopen") {
        FILE* f = std::fopen(file, "w");
        int fd = fileno(f);
        if (!put(fd, "file")) return 1;
        f = std::freopen(port, "w", f);
        if (!f) return 1;
        if (fileno(f) != fd) return 5;
        return put(fd, "ok") ? 0 : 1;
    }
    if (way == "exec") {
        int fd = openFile(file, O_CLOEXEC);
        if (!put(fd, "file")) return 1;
        std::string number = std::to_string(fd);
        execl("/proc/self/exe", "descriptor_program", "after-exec", port, number.c_str(),
              static_cast<char*>(nullptr));
        return 1;
    }
    int fd = openFile(file);
    if (fd < 0 || !put(fd, "file")) return 1;
    if (way == "fclose") {
        std::fclose(fdopen(fd, "w"));
    } else if (way == "close_range") {
        if (close_range(static_cast<unsigned>(fd), static_cast<unsigned>(fd), 0) != 0) return 1;
    } else if (way == "closefrom") {
        closefrom(fd);
    } else if (way == "dup3") {
        FILE* p = std::fopen(port, "w");
        if (!p || dup3(fileno(p), fd, 0) != fd) return 1;
        return put(fd, "ok") ? 0 : 1;
    } else if (way == "spawn") {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, fd, port, O_WRONLY | O_NOCTTY, 0);
        std::string number = std::to_string(fd);
        char* args[] = {const_cast<char*>("descriptor_program"), const_cast<char*>("spawned"),
                        const_cast<char*>(number.c_str()), nullptr};
        pid_t child = 0;
        if (posix_spawn(&child, "/proc/self/exe", &actions, nullptr, args, environ) != 0) return 1;
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    } else {
        return 2;
    }
    return put(portByFopen(port, fd), "ok") ? 0 : 1;
}

int portThenFile(const char* port, const char* file) {
    int fd = open(port, O_WRONLY | O_NOCTTY);
    if (fd < 0 || !put(fd, "ok")) return 1;
    std::fclose(fdopen(fd, "w"));
    FILE* f = std::fopen(file, "w");
    if (!f) return 1;
    if (fileno(f) != fd) return 5;
    return put(fd, "file") ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "spawned") {
        return put(std::atoi(argv[2]), "ok") ? 0 : 1;
    }
    if (argc != 4) return 2;
    const std::string way = argv[1];
    if (way == "after-exec") return put(portByFopen(argv[2], std::atoi(argv[3])), "ok") ? 0 : 1;
    if (way == "port-then-file") return portThenFile(argv[2], argv[3]);
    return fileThenPort(way, argv[2], argv[3]);
}
