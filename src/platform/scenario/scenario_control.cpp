#include "platform/scenario/scenario_control.h"

#include <iostream>

#include "platform/core/escaped_text.h"
#include "platform/core/window_geometry.h"

namespace lg {

int ScenarioResponder::answer(HWND, std::string_view, std::string_view, UINT style) {
    if ((style & 0x0F) != MB_YESNO) return IDOK;
    if (answers_.empty()) return IDYES;
    bool yes = answers_.front();
    answers_.pop_front();
    return yes ? IDYES : IDNO;
}

void ScenarioProgramControl::close() {
    if (HWND main = windows_.mainWindow()) windows_.PostMessage(main, WM_CLOSE, 0, 0);
}

void ScenarioProgramControl::endSession() {
    if (HWND main = windows_.mainWindow()) windows_.PostMessage(main, WM_ENDSESSION, 1, 0);
}

void ScenarioProgramControl::menu(int id) {
    if (HWND main = windows_.mainWindow()) {
        windows_.PostMessage(main, WM_SYSCOMMAND, static_cast<WPARAM>(id), 0);
    }
}

void ScenarioProgramControl::snapshot(const std::string& file) {
    // The last paint: the program handles this moment's messages after the scenario's
    // actions of the same moment.
    HWND main = windows_.mainWindow();
    const Image* image = main ? windows_.lastPainted(main) : nullptr;
    if (!image || image->empty()) {
        std::cerr << "lineglow: snapshot " << EscapedForMessage(file)
                  << ": nothing has been painted yet\n";
        return;
    }
    if (!writePng_ || !writePng_(*image, file)) {
        std::cerr << "lineglow: cannot write snapshot " << EscapedForMessage(file) << "\n";
    }
}

void ScenarioProgramControl::dialog(const DialogAction& action) {
    if (dialogs_) {
        dialogs_->post(action);
    } else {
        std::cerr << "lineglow: " << EscapedForMessage(action.where) << ": no dialog is open\n";
    }
}

void ScenarioProgramControl::answerColour(std::optional<std::uint32_t> colour) {
    if (dialogs_) dialogs_->answerColour(colour);
}

void ScenarioProgramControl::mouseClick(int x, int y, bool ctrl) {
    windows_.postTask([this, x, y, ctrl] {
        const HWND main = windows_.mainWindow();
        const WindowState* state = main ? windows_.window(main) : nullptr;
        if (!state) return;
        const Rect client = ClientAreaOf(state->fullStyle(), state->size());
        const Point screen{state->rect.left + client.left + x, state->rect.top + client.top + y};
        const WPARAM keys = ctrl ? MK_CONTROL : 0;
        windows_.mousePress(main, screen, keys);
        windows_.mouseRelease(main, screen, keys);
    });
}

void ScenarioProgramControl::exportHistory(const std::string& file) {
    windows_.postTask([this, file] {
        const std::string error =
            history_ ? history_->Export(file) : std::string("this run has no history window");
        if (!error.empty())
            std::cerr << "lineglow: history " << EscapedForMessage(file) << ": " << error << "\n";
    });
}

void ScenarioProgramControl::end() {
    ended_ = true;
    WindowSystem& windows = windows_;
    windows_.deliverInput([&windows] {
        for (HWND main : windows.mainWindows()) windows.SendMessage(main, WM_CLOSE, 0, 0);
        windows.endRun(0);
    });
}

}  // namespace lg
