// A program whose threads write to a serial port at the same moment: it opens the port (a pty
// whose far end takes everything), starts THREADS threads that wait for each other and then
// each write RECORDS small records, one write() each: the thread's number, the record's number
// and a fixed tail. Nothing is read or written before the threads start, so their first writes
// are the program's first transfers on the port. Exits 0 when every write took its whole record.
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    const int threads = std::atoi(argv[2]);
    const int records = std::atoi(argv[3]);
    int fd = open(argv[1], O_WRONLY | O_NOCTTY);
    if (fd < 0) return 3;
    std::atomic<int> waiting{threads};
    std::atomic<bool> whole{true};
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t) {
        writers.emplace_back([&, t] {
            waiting.fetch_sub(1);
            while (waiting.load() > 0) {
            }
            for (int r = 0; r < records; ++r) {
                unsigned char record[8] = {
                    static_cast<unsigned char>(t), 0, 0, 0, 0, 'r', 'e', '\n'};
                std::uint32_t number = static_cast<std::uint32_t>(r);
                std::memcpy(record + 1, &number, sizeof number);
                if (write(fd, record, sizeof record) != static_cast<ssize_t>(sizeof record))
                    whole = false;
            }
        });
    }
    for (std::thread& w : writers) w.join();
    close(fd);
    return whole ? 0 : 1;
}
