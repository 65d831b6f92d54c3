// System memory as the program patches it: code segments addressed by selector and offset,
// writable data aliases of code segments, and callable procedure instances. The comm API's
// ReadComm and WriteComm run from entry points in a code segment of the platform, so a far jump
// written over their first bytes sends every caller to the procedure instance it names.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace lg {

struct FarPtr {
    std::uint16_t offset = 0;
    std::uint16_t selector = 0;
    bool isNull() const { return offset == 0 && selector == 0; }
    friend bool operator==(const FarPtr&, const FarPtr&) = default;
};

// The signature shared by ReadComm, WriteComm and their interceptors.
using CommProc = std::function<std::int16_t(std::int16_t id, std::uint8_t* buffer,
                                            std::int16_t size)>;

class CodeSpace {
public:
    CodeSpace();

    // Defines a native function at the next free entry of the system code segment; the entry
    // starts with an ordinary function prologue. Used by the platform when it builds the API.
    // Null (and nothing defined) when the segment has no free entry left.
    FarPtr DefineFunction(std::string_view module, std::string_view name, CommProc native);

    // The address a program's import of module.name resolves to; null when there is none.
    FarPtr GetProcAddress(std::string_view module, std::string_view name) const;

    void GlobalFix(std::uint16_t selector);
    void GlobalUnfix(std::uint16_t selector);
    int FixCount(std::uint16_t selector) const;

    // A new data selector that writes into the code segment's memory; 0 when selector is not a
    // code segment.
    std::uint16_t AllocCStoDSAlias(std::uint16_t codeSelector);
    // 0 on success, the selector when it was not allocated.
    std::uint16_t FreeSelector(std::uint16_t selector);
    int AliasCount() const { return static_cast<int>(aliases_.size()); }

    FarPtr MakeProcInstance(CommProc proc);
    void FreeProcInstance(FarPtr instance);

    // Byte access through a selector (a code selector or a data alias). Reads outside any
    // segment give 0; writes through a code selector or outside a segment are refused.
    std::uint8_t ReadByte(std::uint16_t selector, std::uint16_t offset) const;
    bool WriteByte(std::uint16_t selector, std::uint16_t offset, std::uint8_t value);

    // Runs the code at target: a far jump (0xEA) is followed, a native entry or a procedure
    // instance is called. An address with no code behind it gives IE_DEFAULT.
    std::int16_t CallFar(FarPtr target, std::int16_t id, std::uint8_t* buffer, std::int16_t size);

private:
    struct Segment {
        std::vector<std::uint8_t> bytes;
        std::map<std::uint16_t, CommProc> natives;  // by entry offset
        int fixCount = 0;
    };
    Segment* codeSegment(std::uint16_t selector);
    const Segment* segmentFor(std::uint16_t selector) const;

    std::map<std::uint16_t, Segment> segments_;           // code selector -> segment
    std::map<std::uint16_t, std::uint16_t> aliases_;      // data alias -> code selector
    std::map<std::string, FarPtr> exports_;               // "MODULE.NAME" upper case
    std::map<std::uint16_t, CommProc> instances_;         // thunk offset -> procedure
    std::uint16_t nextSelector_ = 0x0100;
    std::uint16_t nextThunk_ = 0x0010;
    std::uint16_t systemSelector_ = 0;
    std::uint16_t nextEntry_ = 0x0040;
};

// Selector of the segment that holds procedure instances.
constexpr std::uint16_t kThunkSelector = 0x00F0;
constexpr std::uint8_t kFarJumpOpcode = 0xEA;

}  // namespace lg
