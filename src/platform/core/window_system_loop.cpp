// The message queue, the loop and the timers of the window system.
#include "platform/core/window_system.h"

#include <algorithm>

#include "platform/messages.h"

namespace lg {

namespace {

// Marks the steps of a loop that wait for messages (native input, due events, the pump's
// wait); whatever program code runs from them runs as a handler, with the mark taken off.
class ReadingMessages {
  public:
    ReadingMessages(bool& flag, bool reading) : flag_(flag), saved_(flag) { flag_ = reading; }
    ~ReadingMessages() { flag_ = saved_; }
    ReadingMessages(const ReadingMessages&) = delete;
    ReadingMessages& operator=(const ReadingMessages&) = delete;

  private:
    bool& flag_;
    bool saved_;
};

}  // namespace

bool WindowSystem::PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Window 0 stands for the program itself (its WM_QUIT); other handles must exist.
    if (window != 0 && !find(window)) return false;
    posted_.push_back(Posted{window, message, wParam, lParam, false, {}});
    return true;
}

void WindowSystem::postTask(std::function<void()> task) {
    posted_.push_back(Posted{0, WM_NULL, 0, 0, false, std::move(task)});
}

void WindowSystem::deliverInput(std::function<void()> input) {
    // Native input handled during the wait runs the program's handlers; the program is busy
    // in them as much as anywhere else.
    if (!readingMessages_ || handlersRunning_ > 0) {
        heldInput_.push_back(std::move(input));
        return;
    }
    ReadingMessages handling(readingMessages_, false);
    input();
}

void WindowSystem::releaseHeldInput() {
    ReadingMessages handling(readingMessages_, false);
    while (!heldInput_.empty() && !quit_) {
        std::function<void()> input = std::move(heldInput_.front());
        heldInput_.pop_front();
        input();
    }
}

LRESULT WindowSystem::SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowState* state = find(window);
    if (!state) return sendToForeign(window, message);
    if (!state->procedure) return DefWindowProc(window, message, wParam, lParam);
    ++handlersRunning_;
    const LRESULT result = state->procedure->WndProc(window, message, wParam, lParam);
    --handlersRunning_;
    return result;
}

void WindowSystem::PostQuitMessage(int exitCode) {
    if (exitCode != 0 || quitsPosted_ == 0) quitCode_ = exitCode;
    if (++quitsPosted_ >= programs_) quitRequested_ = true;
}

void WindowSystem::endRun(int exitCode) {
    quitRequested_ = true;
    quitCode_ = exitCode;
}

UINT WindowSystem::SetTimer(HWND window, UINT id, UINT elapseMs) {
    if (!find(window) || !timers_.set(window, id, elapseMs)) return 0;
    return id != 0 ? id : 1;
}

bool WindowSystem::KillTimer(HWND window, UINT id) {
    if (!timers_.kill(window, id)) return false;
    posted_.erase(std::remove_if(posted_.begin(), posted_.end(),
                                 [&](const Posted& p) {
                                     return p.fromTimer && p.window == window && p.wParam == id;
                                 }),
                  posted_.end());
    return true;
}

void WindowSystem::postTimer(HWND window, UINT id) {
    posted_.push_back(Posted{window, WM_TIMER, id, 0, true, {}});
}

bool WindowSystem::dispatchOnePosted() {
    if (posted_.empty()) return false;
    Posted message = std::move(posted_.front());
    posted_.pop_front();
    if (message.task) {
        message.task();
        return true;
    }
    if (message.message == WM_QUIT) {
        quit_ = true;
        quitCode_ = static_cast<int>(message.wParam);
        return true;
    }
    if (message.fromTimer) timers_.delivered(message.window, message.wParam);
    SendMessage(message.window, message.message, message.wParam, message.lParam);
    return true;
}

bool WindowSystem::paintOneInvalid() {
    for (auto& [handle, state] : windows_) {
        if (!state.visible || !state.invalid) continue;
        // Cleared before the paint runs, as BeginPaint does: an InvalidateRect during the paint
        // asks for one more.
        state.invalid = false;
        SendMessage(handle, WM_PAINT, 0, 0);
        return true;
    }
    return false;
}

bool WindowSystem::runLoop(const std::function<bool()>* done) {
    auto finished = [done] { return done && (*done)(); };
    for (;;) {
        if (quit_) return false;
        if (finished()) return true;
        releaseHeldInput();
        if (quit_) return false;
        if (finished()) return true;
        {
            ReadingMessages reading(readingMessages_, true);
            // Native input is looked at between messages; with nothing in hand the loop is on
            // its way to the wait, which handles it, and an idle wake-up is not spent polling
            // twice.
            const std::optional<std::uint64_t> due = scheduler_.nextDue();
            if (pump_ && (!posted_.empty() || (due && *due <= scheduler_.now()))) pump_->poll();
            scheduler_.runDue();
        }
        if (quit_) return false;
        if (finished()) return true;
        if (dispatchOnePosted()) continue;
        if (quitRequested_) {
            quit_ = true;
            continue;
        }
        if (paintOneInvalid()) continue;
        if (!pump_) return false;
        ReadingMessages reading(readingMessages_, true);
        if (!pump_->waitUntil(scheduler_.nextDue())) return false;
    }
}

int WindowSystem::RunMessageLoop() {
    runLoop(nullptr);
    return quitCode_;
}

bool WindowSystem::runModalLoop(const std::function<bool()>& done) {
    return runLoop(&done);
}

void WindowSystem::runUntilIdle() {
    while (!quit_) {
        releaseHeldInput();
        {
            ReadingMessages reading(readingMessages_, true);
            scheduler_.runDue();
        }
        if (dispatchOnePosted()) continue;
        if (quitRequested_) {
            quit_ = true;
            break;
        }
        if (!paintOneInvalid()) break;
    }
}

}  // namespace lg
