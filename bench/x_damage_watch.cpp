// Prints a line for every change of the pixels of a process's windows on the X server, as the
// X DAMAGE extension reports it: "DAMAGE <CLOCK_MONOTONIC ns> <window>". The windows are the
// clients of the window manager's list whose _NET_WM_PID is the process given, and their
// children; they are looked for again every 100 ms. bench/e2e_latency reads the lines.
//
//     x_damage_watch PID
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <poll.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

namespace {

long long MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

std::vector<xcb_window_t> ChildrenOf(xcb_connection_t* x, xcb_window_t window) {
    std::vector<xcb_window_t> children;
    auto* reply = xcb_query_tree_reply(x, xcb_query_tree(x, window), nullptr);
    if (!reply) return children;
    const xcb_window_t* list = xcb_query_tree_children(reply);
    children.assign(list, list + xcb_query_tree_children_length(reply));
    std::free(reply);
    return children;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: x_damage_watch PID\n");
        return 2;
    }
    const std::uint32_t pid = static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 10));
    int screenNumber = 0;
    xcb_connection_t* x = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "x_damage_watch: no X server\n");
        return 1;
    }
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(x, &xcb_damage_id);
    if (!damage || !damage->present) {
        std::fprintf(stderr, "x_damage_watch: the X server has no DAMAGE extension\n");
        return 1;
    }
    std::free(xcb_damage_query_version_reply(x, xcb_damage_query_version(x, 1, 1), nullptr));
    xcb_ewmh_connection_t ewmh{};
    if (!xcb_ewmh_init_atoms_replies(&ewmh, xcb_ewmh_init_atoms(x, &ewmh), nullptr)) {
        std::fprintf(stderr, "x_damage_watch: no EWMH atoms\n");
        return 1;
    }
    std::set<xcb_window_t> watched;
    auto lookForWindows = [&] {
        xcb_ewmh_get_windows_reply_t clients{};
        if (!xcb_ewmh_get_client_list_reply(&ewmh, xcb_ewmh_get_client_list(&ewmh, screenNumber),
                                            &clients, nullptr)) {
            return;
        }
        for (std::uint32_t i = 0; i < clients.windows_len; ++i) {
            const xcb_window_t client = clients.windows[i];
            std::uint32_t owner = 0;
            if (!xcb_ewmh_get_wm_pid_reply(&ewmh, xcb_ewmh_get_wm_pid(&ewmh, client), &owner,
                                           nullptr) ||
                owner != pid) {
                continue;
            }
            std::vector<xcb_window_t> windows{client};
            for (std::size_t at = 0; at < windows.size(); ++at) {
                for (xcb_window_t child : ChildrenOf(x, windows[at])) windows.push_back(child);
            }
            for (xcb_window_t window : windows) {
                if (!watched.insert(window).second) continue;
                xcb_damage_create(x, xcb_generate_id(x), window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
            }
        }
        xcb_ewmh_get_windows_reply_wipe(&clients);
        xcb_flush(x);
    };
    lookForWindows();
    long long lastLook = MonotonicNs();
    auto report = [&](xcb_generic_event_t* event) {
        if ((event->response_type & 0x7F) == damage->first_event + XCB_DAMAGE_NOTIFY) {
            auto* notify = reinterpret_cast<xcb_damage_notify_event_t*>(event);
            std::printf("DAMAGE %lld %u\n", MonotonicNs(), notify->drawable);
            std::fflush(stdout);
            xcb_damage_subtract(x, notify->damage, XCB_NONE, XCB_NONE);
            xcb_flush(x);
        }
        std::free(event);
    };
    pollfd connection{xcb_get_file_descriptor(x), POLLIN, 0};
    for (;;) {
        ::poll(&connection, 1, 100);
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) report(event);
        if (xcb_connection_has_error(x)) return 0;  // the server ended
        if (MonotonicNs() - lastLook > 100'000'000LL) {
            lookForWindows();
            lastLook = MonotonicNs();
            // The replies of the look may have brought events along: they wait in xcb's queue,
            // where poll() does not see them.
            while (xcb_generic_event_t* event = xcb_poll_for_queued_event(x)) report(event);
        }
    }
}
