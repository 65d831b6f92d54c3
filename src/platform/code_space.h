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
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <utility>

namespace lg {

struct FarPtr {
    std::uint16_t offset = 0;
    std::uint16_t selector = 0;
    bool isNull() const { return offset == 0 && selector == 0; }
    friend bool operator==(const FarPtr&, const FarPtr&) = default;
};

// The signature shared by ReadComm, WriteComm and their interceptors.
using CommProc =
    std::function<std::int16_t(std::int16_t id, std::uint8_t* buffer, std::int16_t size)>;
// A procedure that runs with the data of its program instance, as MakeProcInstance binds it.
using InstanceProc = std::int16_t (*)(void* instanceData, std::int16_t id, std::uint8_t* buffer,
                                      std::int16_t size);

// The memory and its descriptor table are part of the interface, so that a byte access is
// inline; segments, aliases, instances and calls are the implementation's
// (platform/core/system_code_space.h).
class CodeSpace {
  public:
    virtual ~CodeSpace() = default;
    CodeSpace(const CodeSpace&) = delete;
    CodeSpace& operator=(const CodeSpace&) = delete;

    // Defines a native function at the next free entry of the system code segment; the entry
    // starts with an ordinary function prologue. Used by the platform when it builds the API.
    // Null (and nothing defined) when the segment has no free entry left.
    virtual FarPtr DefineFunction(std::string_view module, std::string_view name,
                                  CommProc native) = 0;

    // The address a program's import of module.name resolves to; null when there is none.
    virtual FarPtr GetProcAddress(std::string_view module, std::string_view name) const = 0;

    virtual void GlobalFix(std::uint16_t selector) = 0;
    virtual void GlobalUnfix(std::uint16_t selector) = 0;
    virtual int FixCount(std::uint16_t selector) const = 0;

    // A new data selector that writes into the code segment's memory; 0 when selector is not a
    // code segment or no selector is left. Freed selectors are given out again.
    virtual std::uint16_t AllocCStoDSAlias(std::uint16_t codeSelector) = 0;
    // 0 on success, the selector when it was not allocated.
    virtual std::uint16_t FreeSelector(std::uint16_t selector) = 0;
    virtual int AliasCount() const = 0;
    // Called when an alias is made, that is when a program is about to patch code: the
    // platform follows the patches of the comm API's entries from then on.
    virtual void setAliasMade(std::function<void()> call) = 0;

    // Null when no instance is left; freed instances are given out again.
    virtual FarPtr MakeProcInstance(InstanceProc procedure, void* instanceData) = 0;
    // The same for a closure, which the code space keeps.
    virtual FarPtr MakeProcInstance(CommProc proc) = 0;
    virtual void FreeProcInstance(FarPtr instance) = 0;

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
            for (std::size_t i = 0; i < N; ++i)
                bytes[i] = ReadByte(selector, static_cast<std::uint16_t>(offset + i));
        }
    }
    template <std::size_t N>
    void WriteBytes(std::uint16_t selector, std::uint16_t offset,
                    const std::array<std::uint8_t, N>& bytes) {
        const Descriptor* d = descriptor(selector);
        if (d && offset + N <= d->writeLimit) {
            std::memcpy(memory_ + d->base + offset, bytes.data(), N);
        } else {
            for (std::size_t i = 0; i < N; ++i)
                WriteByte(selector, static_cast<std::uint16_t>(offset + i), bytes[i]);
        }
    }

    // Runs the code at target: a far jump (0xEA) is followed, a native entry or a procedure
    // instance is called. An address with no code behind it gives IE_DEFAULT.
    virtual std::int16_t CallFar(FarPtr target, std::int16_t id, std::uint8_t* buffer,
                                 std::int16_t size) = 0;

  protected:
    CodeSpace() = default;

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

    // Plain arrays, so that a byte access reads no pointer and the compiler sees that writing a
    // code byte leaves the descriptors alone.
    std::uint8_t memory_[kSystemSegmentSize];
    Descriptor descriptors_[kDescriptorCount] = {};  // by selector / 8
};

// Selector of the segment that holds procedure instances.
constexpr std::uint16_t kThunkSelector = 0x00F0;
constexpr std::uint8_t kFarJumpOpcode = 0xEA;

}  // namespace lg
