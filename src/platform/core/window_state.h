// What the window system knows of one window; the presenter shows it from this record.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/system_menu.h"
#include "platform/image.h"
#include "platform/win_types.h"
#include "platform/windowing.h"

namespace lg {

struct WindowState {
    HWND handle = 0;
    WindowProc* procedure = nullptr;  // none: DefWindowProc alone
    std::uint32_t style = 0;          // without WS_VISIBLE and WS_MINIMIZE, kept below
    std::uint16_t classStyle = 0;
    HWND owner = 0;
    Rect rect;  // screen rectangle of the whole window (the restored one while iconic)
    std::string text;
    std::string shortText;  // for a caption bar too narrow for text
    // The device a panel of several watches: beside the title on the desktop and in the
    // caption's tooltip, so that panels whose ports have the same name can be told apart.
    std::string panelName;
    COLORREF background = 0;
    bool visible = false;
    bool iconic = false;
    bool topmost = false;
    bool invalid = false;
    bool captionActive = false;       // as the last WM_NCACTIVATE said
    bool destroying = false;          // WM_DESTROY is on its way
    bool dialog = false;              // shown by the dialog host
    Image clientImage;                // what the last paint of the client area handed over
    Image iconImage;                  // what the last paint while iconic handed over
    std::vector<Image> desktopIcons;  // SetDesktopIcons: one for each size, square
    ToolTipSource* toolTips = nullptr;
    bool lastPaintWasIcon = false;
    Rect paintedChange;                // the part of the image the last paint changed
    std::unique_ptr<SystemMenu> menu;  // made on first use
    Point reportedOrigin;              // the client origin the last WM_MOVE gave
    bool originReported = false;

    std::uint32_t fullStyle() const {
        return style | (visible ? WS_VISIBLE : 0) | (iconic ? WS_MINIMIZE : 0);
    }
    Size size() const { return Size{rect.width(), rect.height()}; }
    bool topLevel() const { return (style & WS_CHILD) == 0; }
};

}  // namespace lg
