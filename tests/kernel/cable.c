/* The far end of a serial cable, preloaded into QEMU for the test guest.
 *
 * QEMU's UART takes the levels of CTS, DSR, DCD and RI from its character device with
 * TIOCMGET (100 times a second while the guest enables the modem-status interrupt) and sets
 * the delta bits and raises that interrupt when they change; DTR and RTS go out with TIOCMSET.
 * A pty has no such lines, so for the ptys named in LINEGLOW_CABLE this library answers in
 * their place:
 *
 *   LINEGLOW_CABLE=/dev/pts/5=/path/lines[:/dev/pts/6=/path/lines2]
 *
 * The lines file holds four characters, '0' or '1', for CTS, DSR, DCD and RI, as a program
 * in the guest writes them (one pwrite at offset 0, through the results share). Every change
 * of DTR or RTS that the UART makes is appended to /path/lines.out as one line:
 *   <CLOCK_MONOTONIC ns> dtr=<0|1> rts=<0|1>
 * All other calls pass straight to the C library.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#define MAX_CABLES 4

struct cable {
    char pty[PATH_MAX];
    char lines[PATH_MAX];
    int out_lines; /* the DTR and RTS the UART drives, TIOCM_DTR | TIOCM_RTS */
    int known;     /* out_lines was set at least once */
};

static struct cable cables[MAX_CABLES];
static int cable_count = -1;

static void read_configuration(void) {
    cable_count = 0;
    const char* text = getenv("LINEGLOW_CABLE");
    if (!text) return;
    char copy[4 * 2 * PATH_MAX];
    snprintf(copy, sizeof copy, "%s", text);
    char* save = NULL;
    for (char* entry = strtok_r(copy, ":", &save); entry && cable_count < MAX_CABLES;
         entry = strtok_r(NULL, ":", &save)) {
        char* equals = strchr(entry, '=');
        if (!equals) continue;
        *equals = '\0';
        struct cable* c = &cables[cable_count++];
        snprintf(c->pty, sizeof c->pty, "%s", entry);
        snprintf(c->lines, sizeof c->lines, "%s", equals + 1);
    }
}

static struct cable* cable_of(int fd) {
    if (cable_count < 0) read_configuration();
    if (cable_count == 0) return NULL;
    char link[64], target[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, target, sizeof target - 1);
    if (n <= 0) return NULL;
    target[n] = '\0';
    for (int i = 0; i < cable_count; ++i) {
        if (strcmp(cables[i].pty, target) == 0) return &cables[i];
    }
    return NULL;
}

static int far_end_lines(const struct cable* c) {
    char levels[4] = {'0', '0', '0', '0'};
    int fd = open(c->lines, O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        (void)!pread(fd, levels, sizeof levels, 0);
        close(fd);
    }
    static const int bits[4] = {TIOCM_CTS, TIOCM_DSR, TIOCM_CAR, TIOCM_RNG};
    int lines = 0;
    for (int i = 0; i < 4; ++i) {
        if (levels[i] == '1') lines |= bits[i];
    }
    return lines;
}

static void drive(struct cable* c, int lines) {
    lines &= TIOCM_DTR | TIOCM_RTS;
    if (c->known && lines == c->out_lines) return;
    c->out_lines = lines;
    c->known = 1;
    char path[PATH_MAX + 8];
    snprintf(path, sizeof path, "%s.out", c->lines);
    int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[96];
    int n = snprintf(line, sizeof line, "%lld dtr=%d rts=%d\n",
                     (long long)now.tv_sec * 1000000000LL + now.tv_nsec, (lines & TIOCM_DTR) != 0,
                     (lines & TIOCM_RTS) != 0);
    (void)!write(fd, line, (size_t)n);
    close(fd);
}

int ioctl(int fd, unsigned long request, ...) {
    va_list args;
    va_start(args, request);
    void* argument = va_arg(args, void*);
    va_end(args);
    if (request == TIOCMGET || request == TIOCMSET || request == TIOCMBIS || request == TIOCMBIC) {
        struct cable* c = cable_of(fd);
        if (c) {
            int* value = argument;
            switch (request) {
                case TIOCMGET:
                    *value = far_end_lines(c) | c->out_lines;
                    break;
                case TIOCMSET:
                    drive(c, *value);
                    break;
                case TIOCMBIS:
                    drive(c, c->out_lines | *value);
                    break;
                case TIOCMBIC:
                    drive(c, c->out_lines & ~*value);
                    break;
            }
            return 0;
        }
    }
    static int (*real_ioctl)(int, unsigned long, ...);
    if (!real_ioctl) real_ioctl = (int (*)(int, unsigned long, ...))dlsym(RTLD_NEXT, "ioctl");
    return real_ioctl(fd, request, argument);
}
