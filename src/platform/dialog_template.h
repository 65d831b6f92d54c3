// A dialog template: what the program's dialog resources hold. Positions and sizes are in
// dialog units: a horizontal unit is a quarter of the dialog font's average character width, a
// vertical unit an eighth of its height, so that a dialog keeps its proportions in any font.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ascii_text.h"

namespace lg {

enum class ControlKind : std::uint8_t {
    Button,   // push button
    Check,    // check box (three-state with kThreeState)
    Radio,    // radio button; the program checks and unchecks it itself
    Edit,     // one-line edit field
    Static,   // text, or a decoration (kWhiteRect, kGreyFrame, kBlackFrame)
    List,     // list box
    Spinner,  // the small up/down scroll bar beside an edit field
    Group,    // a frame with a label round a group of controls
    Icon,     // an icon resource, named by the control's text
};

// The word a kind goes by in dumps and messages: button, check, radio, edit, static, list,
// spinner, group, icon.
constexpr std::string_view ControlKindName(ControlKind kind) {
    switch (kind) {
        case ControlKind::Button:
            return "button";
        case ControlKind::Check:
            return "check";
        case ControlKind::Radio:
            return "radio";
        case ControlKind::Edit:
            return "edit";
        case ControlKind::Static:
            return "static";
        case ControlKind::List:
            return "list";
        case ControlKind::Spinner:
            return "spinner";
        case ControlKind::Group:
            return "group";
        case ControlKind::Icon:
            return "icon";
    }
    return "static";
}

// Style bits of a control.
enum ControlStyle : std::uint32_t {
    kDefaultButton = 1u << 0,  // Enter presses it; drawn as the default button
    kGroupStart = 1u << 1,     // the first control of a group
    kTabStop = 1u << 2,        // Tab stops at it
    kThreeState = 1u << 3,     // a check box that can show the indeterminate state
    kCentred = 1u << 4,        // static text centred in its rectangle
    kDarkBox = 1u << 5,        // static text on a small dark, sunken box
    kWhiteRect = 1u << 6,      // static decoration: a filled white rectangle
    kGreyFrame = 1u << 7,      // static decoration: a grey frame
    kBlackFrame = 1u << 8,     // static decoration: a black frame
    kPathEllipsis = 1u << 9,   // static text that is a path: shown shortened in the middle
    kRightAligned = 1u << 10,  // static text aligned to the right of its rectangle
    kSorted = 1u << 11,        // list entries kept in alphabetical order
    // Which system a control is for; the program leaves out the controls of the other kind:
    kWindowsOnly = 1u << 12,          // DOS and Windows (notes about Windows 95, 32-bit programs)
    kDescribedSystemOnly = 1u << 13,  // a system that describes itself (System::DescribeSystem)
};

// Controls without an id (labels, frames) have this one.
constexpr int kNoId = -1;

struct ControlTemplate {
    int id = kNoId;
    ControlKind kind = ControlKind::Static;
    std::string text;  // Icon: the name of the icon resource
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    std::uint32_t style = 0;
};

struct DialogTemplate {
    std::string name;  // resource name; names compare without regard to case
    std::string caption;
    int pointSize = 8;
    std::string faceName;
    int x = 0;  // the resource's own position; dialogs open centred on their parent
    int y = 0;
    int cx = 0;
    int cy = 0;
    bool systemMenu = true;  // a system menu (and close box) in the caption
    std::vector<ControlTemplate> controls;

    // The control with this id; nullptr when there is none.
    const ControlTemplate* control(int id) const {
        if (id == kNoId) return nullptr;
        for (const ControlTemplate& c : controls)
            if (c.id == id) return &c;
        return nullptr;
    }

    // Whether the resource is called name (names compare without regard to case).
    bool named(std::string_view other) const { return EqualNoCase(name, other); }
};

}  // namespace lg
