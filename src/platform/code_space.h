// System memory as the program patches it: code segments addressed by selector and offset,
// writable data aliases of code segments, and callable procedure instances. The comm API's
// ReadComm and WriteComm run from entry points in a code segment of the platform, so a far jump
// written over their first bytes sends every caller to the procedure instance it names.
//
// The memory is flat, as a descriptor table makes it: every segment is a range of one byte
// array, and a selector indexes a table of descriptors (base, size, what the selector may do),
// so a byte read or written through a selector is an index and a bounds check.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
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
// A procedure that runs with the data of its program instance, as MakeProcInstance binds it.
using InstanceProc = std::int16_t (*)(void* instanceData, std::int16_t id, std::uint8_t* buffer,
                                      std::int16_t size);

class CodeSpace {
public:
    CodeSpace();
    ~CodeSpace();
    CodeSpace(const CodeSpace&) = delete;
    CodeSpace& operator=(const CodeSpace&) = delete;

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
    // code segment or no selector is left. Freed selectors are given out again.
    std::uint16_t AllocCStoDSAlias(std::uint16_t codeSelector);
    // 0 on success, the selector when it was not allocated.
    std::uint16_t FreeSelector(std::uint16_t selector);
    int AliasCount() const { return aliasCount_; }
    // Called when an alias is made, that is when a program is about to patch code: the
    // platform follows the patches of the comm API's entries from then on.
    void setAliasMade(std::function<void()> call) { aliasMade_ = std::move(call); }

    // Null when no instance is left; freed instances are given out again.
    FarPtr MakeProcInstance(InstanceProc procedure, void* instanceData);
    // The same for a closure, which the code space keeps.
    FarPtr MakeProcInstance(CommProc proc);
    void FreeProcInstance(FarPtr instance);

    // Byte access through a selector (a code selector or a data alias). Reads outside any
    // segment give 0; writes through a code selector or outside a segment are refused.
    std::uint8_t ReadByte(std::uint16_t selector, std::uint16_t offset) const {
        const Descriptor* d = descriptor(selector);
        return d && offset < d->readLimit ? memory_[d->base + offset] : 0;
    }
    bool WriteByte(std::uint16_t selector, std::uint16_t offset, std::uint8_t value) {
        const Descriptor* d = descriptor(selector);
        if (!d || offset >= d->writeLimit) return false;
        memory_[d->base + offset] = value;
        return true;
    }
    // The bytes at selector:offset, offset + 1, ... one by one as above; a run that lies inside
    // the segment is one copy.
    template <std::size_t N>
    void ReadBytes(std::uint16_t selector, std::uint16_t offset,
                   std::array<std::uint8_t, N>& bytes) const {
        const Descriptor* d = descriptor(selector);
        if (d && offset + N <= d->readLimit) {
            std::memcpy(bytes.data(), memory_ + d->base + offset, N);
        } else {
            readOneByOne(selector, offset, bytes);
        }
    }
    template <std::size_t N>
    void WriteBytes(std::uint16_t selector, std::uint16_t offset,
                    const std::array<std::uint8_t, N>& bytes) {
        const Descriptor* d = descriptor(selector);
        if (d && offset + N <= d->writeLimit) {
            std::memcpy(memory_ + d->base + offset, bytes.data(), N);
        } else {
            writeOneByOne(selector, offset, bytes);
        }
    }

    // Runs the code at target: a far jump (0xEA) is followed, a native entry or a procedure
    // instance is called. An address with no code behind it gives IE_DEFAULT.
    std::int16_t CallFar(FarPtr target, std::int16_t id, std::uint8_t* buffer, std::int16_t size);

private:
    static constexpr std::uint32_t kSystemSegmentSize = 0x400;
    static constexpr std::size_t kDescriptorCount = 256;

    enum class Access : std::uint8_t { None, Code, Data, Instances };
    struct Descriptor {
        std::uint32_t base = 0;          // into memory_
        std::uint32_t readLimit = 0;     // offsets below it may be read
        std::uint32_t writeLimit = 0;    // offsets below it may be written (data aliases)
        std::uint16_t codeSelector = 0;  // a data alias: the code segment it writes into
        Access access = Access::None;
        std::int32_t fixCount = 0;  // a code segment: GlobalFix less GlobalUnfix
    };

    // Selectors are multiples of 8 below kDescriptorCount * 8.
    static constexpr std::uint16_t kNotASelector =
        static_cast<std::uint16_t>(~((kDescriptorCount - 1) << 3));
    const Descriptor* descriptor(std::uint16_t selector) const {
        if ((selector & kNotASelector) != 0) return nullptr;
        return &descriptors_[selector >> 3];
    }
    Descriptor* descriptor(std::uint16_t selector) {
        return const_cast<Descriptor*>(std::as_const(*this).descriptor(selector));
    }
    Descriptor* codeSegment(std::uint16_t selector);
    void readOneByOne(std::uint16_t selector, std::uint16_t offset,
                      std::span<std::uint8_t> bytes) const;
    void writeOneByOne(std::uint16_t selector, std::uint16_t offset,
                       std::span<const std::uint8_t> bytes);
    const CommProc* nativeAt(std::uint16_t offset) const;
    struct Instance {
        InstanceProc procedure = nullptr;  // null: free
        void* data = nullptr;
    };
    const Instance* instanceAt(std::uint16_t offset) const;
    std::int16_t callNative(FarPtr target, std::int16_t id, std::uint8_t* buffer,
                            std::int16_t size) const;

    // Plain arrays, so that a byte access reads no pointer and the compiler sees that writing a
    // code byte leaves the descriptors alone.
    std::uint8_t memory_[kSystemSegmentSize];
    Descriptor descriptors_[kDescriptorCount] = {};  // by selector / 8
    int aliasCount_ = 0;
    std::function<void()> aliasMade_;
    std::map<std::string, FarPtr> exports_;  // "MODULE.NAME" upper case
    std::uint16_t systemSelector_ = 0;
    std::vector<CommProc> natives_;  // of the system segment, by entry
    // Procedure instances by thunk (thunk n at offset n * 16; there is no thunk 0), and the
    // closures behind them, which are kept until the end, as a freed one may be the procedure
    // that is running.
    static constexpr std::size_t kInstanceCount = 64;
    Instance instances_[kInstanceCount] = {};
    std::vector<std::unique_ptr<CommProc>> closures_;
};

// Selector of the segment that holds procedure instances.
constexpr std::uint16_t kThunkSelector = 0x00F0;
constexpr std::uint8_t kFarJumpOpcode = 0xEA;

}  // namespace lg
