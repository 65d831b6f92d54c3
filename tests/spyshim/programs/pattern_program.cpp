// A program as lineglow-spy runs it: it opens a serial port (a pty whose far end echoes),
// sends known patterns of many sizes through write, writev and a dup of its descriptor, reads
// the echo back through read (the fortified __read_chk when built with _FORTIFY_SOURCE) and
// readv, and checks that every byte came back as sent. Between its two halves it waits for a
// line on standard input. It reports on standard output:
//   half <descriptors> <ring mappings>      after the first half
//   done <bytes> <descriptors> <ring mappings> <errno kept>
// and exits 0 when every byte was right, 1 otherwise.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/uio.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

constexpr std::size_t kChunk = 1024;  // the echo of one chunk fits the pty's buffers

int descriptors() {
    int n = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir)) ++n;
        closedir(dir);
    }
    return n - 3;  // ".", "..", and the descriptor of the listing itself
}

int ringMappings() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    int n = 0;
    while (std::getline(maps, line)) {
        if (line.find("lineglow-spy-") != std::string::npos) ++n;
    }
    return n;
}

unsigned char patternByte(std::size_t size, std::size_t i) {
    return static_cast<unsigned char>((i * 7 + size * 13) & 0xFF);
}

bool sendAll(int fd, const unsigned char* bytes, std::size_t n, bool scattered) {
    while (n > 0) {
        ssize_t done;
        if (scattered && n >= 3) {
            struct iovec parts[3] = {
                {const_cast<unsigned char*>(bytes), 1},
                {const_cast<unsigned char*>(bytes + 1), n / 2},
                {const_cast<unsigned char*>(bytes + 1 + n / 2), n - 1 - n / 2}};
            done = writev(fd, parts, 3);
        } else {
            done = write(fd, bytes, n);
        }
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        bytes += done;
        n -= static_cast<std::size_t>(done);
    }
    return true;
}

bool receiveAll(int fd, unsigned char* bytes, std::size_t n, bool scattered) {
    // A buffer of known size, and a length the compiler cannot bound: the fortified C library
    // reads through __read_chk.
    unsigned char fixed[kChunk];
    volatile std::size_t room = sizeof fixed;
    while (n > 0) {
        ssize_t done;
        if (scattered && n >= 2) {
            struct iovec parts[2] = {{bytes, 1}, {bytes + 1, n - 1}};
            done = readv(fd, parts, 2);
        } else {
            std::size_t want = n < room ? n : room;
            done = read(fd, fixed, want);
            if (done > 0) std::memcpy(bytes, fixed, static_cast<std::size_t>(done));
        }
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        bytes += done;
        n -= static_cast<std::size_t>(done);
    }
    return true;
}

bool exchange(int fd, int copy, std::size_t size, std::size_t& moved) {
    unsigned char out[kChunk], in[kChunk];
    for (std::size_t start = 0; start < size; start += kChunk) {
        std::size_t n = size - start < kChunk ? size - start : kChunk;
        for (std::size_t i = 0; i < n; ++i) out[i] = patternByte(size, start + i);
        bool scattered = (size + start / kChunk) % 2 == 1;
        if (!sendAll(size % 3 == 0 ? copy : fd, out, n, scattered)) return false;
        if (!receiveAll(fd, in, n, !scattered)) return false;
        if (std::memcmp(in, out, n) != 0) return false;
        moved += n;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const int fdsAtStart = descriptors();
    int fd = openat(AT_FDCWD, argv[1], O_RDWR | O_NOCTTY);
    if (fd < 0) return 3;
    termios raw{};
    tcgetattr(fd, &raw);
    cfmakeraw(&raw);
    tcsetattr(fd, TCSANOW, &raw);
    int copy = dup(fd);

    const std::size_t sizes[] = {1, 2, 3, 59, 60, 61, 255, 256, 1000, 4095, 4096, 4097, 9000};
    bool right = true;
    std::size_t moved = 0;
    for (int half = 0; half < 2; ++half) {
        for (std::size_t size : sizes) right = right && exchange(fd, copy, size + half, moved);
        if (half == 0) {
            std::printf("half %d %d\n", descriptors() - fdsAtStart, ringMappings());
            std::fflush(stdout);
            char line[16];
            if (!std::fgets(line, sizeof line, stdin)) return 4;
        }
    }
    // A read that finds nothing: the C library's errno reaches the program untouched.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    unsigned char none[8];
    errno = 0;
    bool errnoKept = read(fd, none, sizeof none) < 0 && errno == EAGAIN;
    close(copy);
    close(fd);
    std::printf("done %zu %d %d %d\n", moved, descriptors() - fdsAtStart, ringMappings(),
                errnoKept ? 1 : 0);
    return right ? 0 : 1;
}
