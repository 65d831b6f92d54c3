#include "support/fake_platform.h"

#include <algorithm>
#include <cctype>

namespace lg::test {

namespace {
std::int16_t idForName(std::string_view name) {
    std::string upper;
    for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper.size() == 4 && upper.compare(0, 3, "COM") == 0 && upper[3] >= '1' && upper[3] <= '4')
        return static_cast<std::int16_t>(upper[3] - '1');
    if (upper.size() == 4 && upper.compare(0, 3, "LPT") == 0 && upper[3] >= '1' && upper[3] <= '3')
        return static_cast<std::int16_t>(128 + upper[3] - '1');
    return -1;
}

constexpr std::int16_t kFirstParallelId = 128;

bool Parallel(std::int16_t id) {
    return id >= kFirstParallelId;
}

}  // namespace

FakeCommDriver::Port* FakeCommDriver::held(std::int16_t id) {
    auto it = ports.find(id);
    if (it == ports.end() || !(it->second.heldByOther || it->second.openedHere)) return nullptr;
    return &it->second;
}

FakeCommDriver::Port* FakeCommDriver::heldSerial(std::int16_t id) {
    return Parallel(id) ? nullptr : held(id);
}

FakeCommDriver::Port* FakeCommDriver::presentSerial(std::int16_t id) {
    auto it = ports.find(id);
    if (Parallel(id) || it == ports.end() || !it->second.present) return nullptr;
    return &it->second;
}

std::int16_t FakeCommDriver::OpenComm(std::string_view name, std::uint16_t, std::uint16_t) {
    opened.emplace_back(name);
    std::int16_t id = idForName(name);
    if (id < 0) return IE_BADID;
    auto it = ports.find(id);
    if (it == ports.end() || !it->second.present) return IE_HARDWARE;
    if (it->second.heldByOther || it->second.openedHere) return IE_OPEN;
    it->second.openedHere = true;
    return id;
}

std::int16_t FakeCommDriver::CloseComm(std::int16_t id) {
    Port* p = held(id);
    if (!p) return IE_NOPEN;
    p->openedHere = false;
    p->heldByOther = false;
    return 0;
}

std::int16_t FakeCommDriver::ReadComm(std::int16_t id, std::uint8_t* buffer, std::int16_t size) {
    Port* p = held(id);
    if (!p) return IE_NOPEN;
    std::int16_t n = 0;
    while (!Parallel(id) && buffer && n < size && !p->input.empty()) {
        buffer[n++] = p->input.front();
        p->input.pop_front();
    }
    return n;
}

std::int16_t FakeCommDriver::WriteComm(std::int16_t id, const std::uint8_t* buffer,
                                       std::int16_t size) {
    Port* p = held(id);
    if (!p) return IE_NOPEN;
    if (Parallel(id) || !buffer || size <= 0) return 0;
    p->written.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(size));
    return size;
}

std::int16_t FakeCommDriver::GetCommState(std::int16_t id, DCB& dcb) {
    Port* p = heldSerial(id);
    if (!p) return IE_NOPEN;
    dcb = p->dcb;
    return 0;
}

const std::uint8_t* FakeCommDriver::SetCommEventMask(std::int16_t id, std::uint16_t) {
    Port* p = heldSerial(id);
    if (!p) return nullptr;
    p->record[0] = static_cast<std::uint8_t>(p->events & 0xFF);
    p->record[1] = static_cast<std::uint8_t>(p->events >> 8);
    return p->record.data();
}

std::uint16_t FakeCommDriver::GetCommEventMask(std::int16_t id, std::uint16_t mask) {
    Port* p = heldSerial(id);
    if (!p) return 0;
    std::uint16_t bits = p->events & mask;
    p->events &= static_cast<std::uint16_t>(~mask);
    return bits;
}

bool FakeCommDriver::EnableCommNotification(std::int16_t id, HWND window, std::int16_t,
                                            std::int16_t) {
    Port* p = heldSerial(id);
    if (!p || !p->notifications) return false;
    notifyWindow = window;
    return true;
}

std::int32_t FakeCommDriver::EscapeCommFunction(std::int16_t id, std::int16_t function) {
    Port* p = presentSerial(id);
    switch (function) {
        case GETBASEIRQ:
            return p ? p->baseIrq : -1;
        case SETDTR:
        case CLRDTR:
            if (!p) return IE_HARDWARE;
            p->dtr = function == SETDTR;
            return 0;
        case SETRTS:
        case CLRRTS:
            if (!p) return IE_HARDWARE;
            p->rts = function == SETRTS;
            return 0;
        case SETXOFF:
        case SETXON:
            return heldSerial(id) ? 0 : IE_NOPEN;
        default:
            return -1;
    }
}

std::string FakeSystem::GetModuleFileName(std::string_view module) {
    std::string name;
    for (char c : module) name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name == "lineglow.exe") return programDirectory + "/LINEGLOW.EXE";
    return std::string();
}

HFONT FakeTextRenderer::CreateFontIndirect(const LogFont& font) {
    HFONT handle = next_++;
    fonts[handle] = font;
    return handle;
}

TextMetrics FakeTextRenderer::GetTextMetrics(HFONT font) {
    auto it = fonts.find(font);
    int height = it == fonts.end() ? 16 : it->second.height;
    return TextMetrics{height, height * 3 / 4, height - height * 3 / 4};
}

Size FakeTextRenderer::GetTextExtent(HFONT font, std::string_view text) {
    return Size{static_cast<int>(text.size()) * 6, GetTextMetrics(font).tmHeight};
}

int FakeTextRenderer::DrawText(Image& target, HFONT font, std::string_view text, const Rect& rect,
                               UINT, COLORREF background, COLORREF foreground) {
    drawn.emplace_back(text);
    Size extent = GetTextExtent(font, text);
    int right = std::min(rect.right, rect.left + extent.cx);
    int bottom = std::min(rect.bottom, rect.top + extent.cy);
    for (int y = rect.top; y < bottom; ++y) {
        for (int x = rect.left; x < right; ++x) {
            // A dot per character cell stands for the glyph.
            bool ink = ((x - rect.left) % 6 == 2) &&
                       text[static_cast<std::size_t>((x - rect.left) / 6)] != ' ';
            target.set(x, y, ink ? foreground : background);
        }
    }
    return extent.cy;
}

FakePlatform::FakePlatform(Profile& profile)
    : comm(driver, code), platform{comm, code,  hardware, clock,   system, profile, windows.system,
                                   text, sound, shell,    dialogs, files,  {}} {}

}  // namespace lg::test
