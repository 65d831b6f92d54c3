#include "platform/code_space.h"

#include <algorithm>
#include <cctype>

#include "platform/comm.h"

namespace lg {

namespace {

constexpr std::size_t kSystemSegmentSize = 0x400;
constexpr std::uint16_t kEntrySpacing = 0x20;
// What the first bytes of a system function look like before anyone patches them.
constexpr std::uint8_t kPrologue[] = {0x8C, 0xD8, 0x90, 0x45, 0x55, 0x8B, 0xEC, 0x1E};
constexpr int kMaxJumps = 8;

std::string exportKey(std::string_view module, std::string_view name) {
    std::string key;
    for (char c : module) key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    key += '.';
    for (char c : name) key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

}  // namespace

CodeSpace::CodeSpace() {
    systemSelector_ = nextSelector_;
    nextSelector_ += 8;
    segments_[systemSelector_].bytes.assign(kSystemSegmentSize, 0xCC);
}

FarPtr CodeSpace::DefineFunction(std::string_view module, std::string_view name,
                                 CommProc native) {
    Segment& seg = segments_[systemSelector_];
    std::uint16_t entry = nextEntry_;
    if (std::size_t{entry} + kEntrySpacing > seg.bytes.size()) return FarPtr{};
    nextEntry_ = static_cast<std::uint16_t>(nextEntry_ + kEntrySpacing);
    std::copy(std::begin(kPrologue), std::end(kPrologue), seg.bytes.begin() + entry);
    seg.natives[entry] = std::move(native);
    FarPtr address{entry, systemSelector_};
    exports_[exportKey(module, name)] = address;
    return address;
}

FarPtr CodeSpace::GetProcAddress(std::string_view module, std::string_view name) const {
    auto it = exports_.find(exportKey(module, name));
    return it == exports_.end() ? FarPtr{} : it->second;
}

CodeSpace::Segment* CodeSpace::codeSegment(std::uint16_t selector) {
    auto it = segments_.find(selector);
    return it == segments_.end() ? nullptr : &it->second;
}

const CodeSpace::Segment* CodeSpace::segmentFor(std::uint16_t selector) const {
    auto alias = aliases_.find(selector);
    if (alias != aliases_.end()) selector = alias->second;
    auto it = segments_.find(selector);
    return it == segments_.end() ? nullptr : &it->second;
}

void CodeSpace::GlobalFix(std::uint16_t selector) {
    if (Segment* seg = codeSegment(selector)) ++seg->fixCount;
}

void CodeSpace::GlobalUnfix(std::uint16_t selector) {
    if (Segment* seg = codeSegment(selector); seg && seg->fixCount > 0) --seg->fixCount;
}

int CodeSpace::FixCount(std::uint16_t selector) const {
    auto it = segments_.find(selector);
    return it == segments_.end() ? 0 : it->second.fixCount;
}

std::uint16_t CodeSpace::AllocCStoDSAlias(std::uint16_t codeSelector) {
    if (!codeSegment(codeSelector)) return 0;
    std::uint16_t alias = nextSelector_;
    nextSelector_ += 8;
    aliases_[alias] = codeSelector;
    return alias;
}

std::uint16_t CodeSpace::FreeSelector(std::uint16_t selector) {
    return aliases_.erase(selector) ? 0 : selector;
}

FarPtr CodeSpace::MakeProcInstance(CommProc proc) {
    std::uint16_t offset = nextThunk_;
    nextThunk_ = static_cast<std::uint16_t>(nextThunk_ + 0x10);
    instances_[offset] = std::move(proc);
    return FarPtr{offset, kThunkSelector};
}

void CodeSpace::FreeProcInstance(FarPtr instance) {
    if (instance.selector == kThunkSelector) instances_.erase(instance.offset);
}

std::uint8_t CodeSpace::ReadByte(std::uint16_t selector, std::uint16_t offset) const {
    const Segment* seg = segmentFor(selector);
    if (!seg || offset >= seg->bytes.size()) return 0;
    return seg->bytes[offset];
}

bool CodeSpace::WriteByte(std::uint16_t selector, std::uint16_t offset, std::uint8_t value) {
    auto alias = aliases_.find(selector);
    if (alias == aliases_.end()) return false;
    Segment* seg = codeSegment(alias->second);
    if (!seg || offset >= seg->bytes.size()) return false;
    seg->bytes[offset] = value;
    return true;
}

std::int16_t CodeSpace::CallFar(FarPtr target, std::int16_t id, std::uint8_t* buffer,
                                std::int16_t size) {
    for (int hop = 0; hop < kMaxJumps; ++hop) {
        if (target.selector == kThunkSelector) {
            auto it = instances_.find(target.offset);
            if (it == instances_.end()) return IE_DEFAULT;
            CommProc proc = it->second;  // the procedure may free its own instance
            return proc(id, buffer, size);
        }
        Segment* seg = codeSegment(target.selector);
        if (!seg || target.offset + 5u > seg->bytes.size()) return IE_DEFAULT;
        const std::uint8_t* code = seg->bytes.data() + target.offset;
        if (code[0] == kFarJumpOpcode) {
            target = FarPtr{static_cast<std::uint16_t>(code[1] | (code[2] << 8)),
                            static_cast<std::uint16_t>(code[3] | (code[4] << 8))};
            continue;
        }
        auto native = seg->natives.find(target.offset);
        if (native == seg->natives.end()) return IE_DEFAULT;
        return native->second(id, buffer, size);
    }
    return IE_DEFAULT;
}

}  // namespace lg
