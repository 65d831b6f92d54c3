// The code space of both machines: one system code segment whose entries are native functions
// (ReadComm, WriteComm), the data aliases programs patch it through, and 64 procedure
// instances.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/code_space.h"

namespace lg {

class SystemCodeSpace final : public CodeSpace {
  public:
    SystemCodeSpace();
    ~SystemCodeSpace() override;

    FarPtr DefineFunction(std::string_view module, std::string_view name, CommProc native) override;
    FarPtr GetProcAddress(std::string_view module, std::string_view name) const override;
    void GlobalFix(std::uint16_t selector) override;
    void GlobalUnfix(std::uint16_t selector) override;
    int FixCount(std::uint16_t selector) const override;
    std::uint16_t AllocCStoDSAlias(std::uint16_t codeSelector) override;
    std::uint16_t FreeSelector(std::uint16_t selector) override;
    int AliasCount() const override { return aliasCount_; }
    void setAliasMade(std::function<void()> call) override { aliasMade_ = std::move(call); }
    FarPtr MakeProcInstance(InstanceProc procedure, void* instanceData) override;
    FarPtr MakeProcInstance(CommProc proc) override;
    void FreeProcInstance(FarPtr instance) override;
    std::int16_t CallFar(FarPtr target, std::int16_t id, std::uint8_t* buffer,
                         std::int16_t size) override;

  private:
    Descriptor* codeSegment(std::uint16_t selector);
    const CommProc* nativeAt(std::uint16_t offset) const;
    struct Instance {
        InstanceProc procedure = nullptr;  // null: free
        void* data = nullptr;
    };
    const Instance* instanceAt(std::uint16_t offset) const;
    std::int16_t callNative(FarPtr target, std::int16_t id, std::uint8_t* buffer,
                            std::int16_t size) const;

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

}  // namespace lg
