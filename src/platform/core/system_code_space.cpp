#include "platform/core/system_code_space.h"

#include <algorithm>
#include <cctype>

#include "platform/comm.h"

namespace lg {

namespace {

constexpr std::uint16_t kSystemSelector = 0x0100;
constexpr std::uint16_t kFirstEntry = 0x0040;
constexpr std::uint16_t kEntrySpacing = 0x20;
constexpr std::uint16_t kThunkSpacing = 0x10;
// What the first bytes of a system function look like before anyone patches them.
constexpr std::uint8_t kPrologue[] = {0x8C, 0xD8, 0x90, 0x45, 0x55, 0x8B, 0xEC, 0x1E};
constexpr std::uint8_t kUnwrittenCode = 0xCC;
constexpr int kMaxJumps = 8;

std::string exportKey(std::string_view module, std::string_view name) {
    std::string key;
    for (char c : module) key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    key += '.';
    for (char c : name) key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

}  // namespace

SystemCodeSpace::SystemCodeSpace() {
    std::fill(std::begin(memory_), std::end(memory_), kUnwrittenCode);
    descriptors_[kThunkSelector >> 3].access = Access::Instances;
    systemSelector_ = kSystemSelector;
    Descriptor& system = descriptors_[kSystemSelector >> 3];
    system.readLimit = kSystemSegmentSize;
    system.access = Access::Code;
}

SystemCodeSpace::~SystemCodeSpace() = default;

FarPtr SystemCodeSpace::DefineFunction(std::string_view module, std::string_view name,
                                       CommProc native) {
    Descriptor& system = *codeSegment(systemSelector_);
    const std::size_t index = natives_.size();
    const std::uint32_t entry = kFirstEntry + static_cast<std::uint32_t>(index) * kEntrySpacing;
    if (entry + kEntrySpacing > system.readLimit) return FarPtr{};
    std::copy(std::begin(kPrologue), std::end(kPrologue), memory_ + system.base + entry);
    natives_.push_back(std::move(native));
    FarPtr address{static_cast<std::uint16_t>(entry), systemSelector_};
    exports_[exportKey(module, name)] = address;
    return address;
}

FarPtr SystemCodeSpace::GetProcAddress(std::string_view module, std::string_view name) const {
    auto it = exports_.find(exportKey(module, name));
    return it == exports_.end() ? FarPtr{} : it->second;
}

CodeSpace::Descriptor* SystemCodeSpace::codeSegment(std::uint16_t selector) {
    Descriptor* d = descriptor(selector);
    return d && d->access == Access::Code ? d : nullptr;
}

void SystemCodeSpace::GlobalFix(std::uint16_t selector) {
    if (Descriptor* seg = codeSegment(selector)) ++seg->fixCount;
}

void SystemCodeSpace::GlobalUnfix(std::uint16_t selector) {
    if (Descriptor* seg = codeSegment(selector); seg && seg->fixCount > 0) --seg->fixCount;
}

int SystemCodeSpace::FixCount(std::uint16_t selector) const {
    const Descriptor* d = descriptor(selector);
    return d && d->access == Access::Code ? d->fixCount : 0;
}

std::uint16_t SystemCodeSpace::AllocCStoDSAlias(std::uint16_t codeSelector) {
    const Descriptor* code = codeSegment(codeSelector);
    if (!code) return 0;
    // The lowest free selector above the system segment's, as a descriptor table hands them out.
    std::size_t index = (kSystemSelector >> 3) + 1;
    while (index < kDescriptorCount && descriptors_[index].access != Access::None) ++index;
    if (index >= kDescriptorCount) return 0;
    descriptors_[index] =
        Descriptor{code->base, code->readLimit, code->readLimit, codeSelector, Access::Data, 0};
    ++aliasCount_;
    if (aliasMade_) aliasMade_();
    return static_cast<std::uint16_t>(index << 3);
}

std::uint16_t SystemCodeSpace::FreeSelector(std::uint16_t selector) {
    Descriptor* d = descriptor(selector);
    if (!d || d->access != Access::Data) return selector;
    *d = Descriptor{};
    --aliasCount_;
    return 0;
}

FarPtr SystemCodeSpace::MakeProcInstance(InstanceProc procedure, void* instanceData) {
    if (!procedure) return FarPtr{};
    std::size_t slot = 0;
    while (slot < kInstanceCount && instances_[slot].procedure) ++slot;
    if (slot == kInstanceCount) return FarPtr{};
    instances_[slot] = Instance{procedure, instanceData};
    return FarPtr{static_cast<std::uint16_t>((slot + 1) * kThunkSpacing), kThunkSelector};
}

FarPtr SystemCodeSpace::MakeProcInstance(CommProc proc) {
    auto closure = std::make_unique<CommProc>(std::move(proc));
    auto call = [](void* data, std::int16_t id, std::uint8_t* buffer, std::int16_t size) {
        return (*static_cast<CommProc*>(data))(id, buffer, size);
    };
    const FarPtr instance = MakeProcInstance(call, closure.get());
    if (!instance.isNull()) closures_.push_back(std::move(closure));
    return instance;
}

void SystemCodeSpace::FreeProcInstance(FarPtr instance) {
    if (instance.selector != kThunkSelector || instance.offset % kThunkSpacing != 0) return;
    const std::size_t slot = instance.offset / kThunkSpacing - 1u;
    if (slot < kInstanceCount) instances_[slot] = Instance{};
}

const CommProc* SystemCodeSpace::nativeAt(std::uint16_t offset) const {
    if (offset < kFirstEntry || (offset - kFirstEntry) % kEntrySpacing != 0) return nullptr;
    const std::size_t index = (offset - kFirstEntry) / kEntrySpacing;
    return index < natives_.size() ? &natives_[index] : nullptr;
}

const SystemCodeSpace::Instance* SystemCodeSpace::instanceAt(std::uint16_t offset) const {
    if (offset % kThunkSpacing != 0) return nullptr;
    const std::size_t slot = offset / kThunkSpacing - 1u;  // thunk 0 does not exist
    if (slot >= kInstanceCount || !instances_[slot].procedure) return nullptr;
    return &instances_[slot];
}

std::int16_t SystemCodeSpace::callNative(FarPtr target, std::int16_t id, std::uint8_t* buffer,
                                         std::int16_t size) const {
    const CommProc* native = target.selector == systemSelector_ ? nativeAt(target.offset) : nullptr;
    return native ? (*native)(id, buffer, size) : IE_DEFAULT;
}

std::int16_t SystemCodeSpace::CallFar(FarPtr target, std::int16_t id, std::uint8_t* buffer,
                                      std::int16_t size) {
    for (int hop = 0; hop < kMaxJumps; ++hop) {
        const Descriptor* d = descriptor(target.selector);
        if (!d) return IE_DEFAULT;
        if (d->access == Access::Instances) {
            const Instance* instance = instanceAt(target.offset);
            return instance ? instance->procedure(instance->data, id, buffer, size) : IE_DEFAULT;
        }
        if (d->access != Access::Code || target.offset + 5u > d->readLimit) return IE_DEFAULT;
        const std::uint8_t* code = memory_ + d->base + target.offset;
        if (code[0] != kFarJumpOpcode) return callNative(target, id, buffer, size);
        target = FarPtr{static_cast<std::uint16_t>(code[1] | (code[2] << 8)),
                        static_cast<std::uint16_t>(code[3] | (code[4] << 8))};
        // A patched entry jumps straight to a procedure instance: take it without another turn.
        if (target.selector == kThunkSelector) {
            const Instance* instance = instanceAt(target.offset);
            return instance ? instance->procedure(instance->data, id, buffer, size) : IE_DEFAULT;
        }
    }
    return IE_DEFAULT;
}

}  // namespace lg
