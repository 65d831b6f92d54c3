// The comm driver fake of the unit tests answers as the emulated PC's driver does, for ports
// that are not there, closed, opened here and held by another program: a test on the fake
// cannot pass on an answer the program never gets.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/transcript.h"
#include "platform/sim/sim_machine.h"
#include "support/fake_platform.h"
#include "support/memory_profile.h"

namespace lg {
namespace {

enum class Holder { Nobody, Here, AnotherProgram };

struct PortCase {
    const char* name;
    std::int16_t id;
    bool present;
};

struct CallCase {
    const char* name;
    std::function<std::int32_t(CommDriver&, std::int16_t)> call;
};

std::int32_t Read(CommDriver& d, std::int16_t id) {
    std::uint8_t buffer[16];
    return d.ReadComm(id, buffer, sizeof buffer);
}

std::int32_t Write(CommDriver& d, std::int16_t id) {
    const std::uint8_t text[] = {'A', 'T'};
    return d.WriteComm(id, text, sizeof text);
}

std::int32_t State(CommDriver& d, std::int16_t id) {
    DCB dcb;
    return d.GetCommState(id, dcb);
}

const CallCase kCalls[] = {
    {"ReadComm", Read},
    {"WriteComm", Write},
    {"GetCommState", State},
    {"SetCommEventMask gives the record",
     [](CommDriver& d, std::int16_t id) { return d.SetCommEventMask(id, EV_RXCHAR) != nullptr; }},
    {"GetCommEventMask",
     [](CommDriver& d, std::int16_t id) { return d.GetCommEventMask(id, 0xFFFF); }},
    {"EnableCommNotification",
     [](CommDriver& d, std::int16_t id) { return d.EnableCommNotification(id, 0x100, 1, 1); }},
    {"GETBASEIRQ",
     [](CommDriver& d, std::int16_t id) { return d.EscapeCommFunction(id, GETBASEIRQ); }},
    {"SETDTR", [](CommDriver& d, std::int16_t id) { return d.EscapeCommFunction(id, SETDTR); }},
    {"CLRRTS", [](CommDriver& d, std::int16_t id) { return d.EscapeCommFunction(id, CLRRTS); }},
    {"SETXON", [](CommDriver& d, std::int16_t id) { return d.EscapeCommFunction(id, SETXON); }},
    {"an unknown function",
     [](CommDriver& d, std::int16_t id) { return d.EscapeCommFunction(id, 99); }},
    {"CloseComm", [](CommDriver& d, std::int16_t id) { return d.CloseComm(id); }},
};

// The emulated PC as it starts: COM1 and COM2 with a UART, COM3 and COM4 without, LPT1 alone.
const PortCase kPorts[] = {
    {"COM1", 0, true},    {"COM3", 2, false},    {"LPT1", 128, true},
    {"LPT2", 129, false}, {"no port", 7, false},
};

// The emulated PC, its port held as the case says.
class EmulatedPc {
  public:
    EmulatedPc(const PortCase& port, Holder holder)
        : machine_(MachineConfig{}, scheduler_, profile_, transcript_, "/win", "/prog") {
        if (holder != Holder::Nobody) {
            // The emulated PC's driver serves every program: another program's open is the same.
            EXPECT_EQ(machine_.comm().OpenComm(port.name, 64, 64), port.id);
        }
    }
    CommDriver& driver() { return machine_.comm(); }

  private:
    VirtualScheduler scheduler_;
    test::MemoryProfile profile_;
    Transcript transcript_;
    SimMachine machine_;
};

// The fake, set up as that machine.
class FakeMachine {
  public:
    FakeMachine(const PortCase& port, Holder holder) {
        for (std::int16_t com : {0, 1}) {
            driver_.port(com).baseIrq =
                static_cast<std::int32_t>((kStandardComIrq[com] << 16) | kStandardComBase[com]);
        }
        driver_.port(2).present = false;
        driver_.port(3).present = false;
        driver_.port(128);
        if (holder == Holder::Here) {
            EXPECT_EQ(driver_.OpenComm(port.name, 64, 64), port.id);
        }
        if (holder == Holder::AnotherProgram) driver_.port(port.id).heldByOther = true;
    }
    CommDriver& driver() { return driver_; }

  private:
    test::FakeCommDriver driver_;
};

TEST(FakeCommDriver, AnswersEveryCallAsTheEmulatedPcsDriver) {
    for (const PortCase& port : kPorts) {
        std::vector<Holder> holders{Holder::Nobody};
        if (port.present) {
            holders.push_back(Holder::Here);
            holders.push_back(Holder::AnotherProgram);
        }
        for (Holder holder : holders) {
            for (const CallCase& call : kCalls) {
                EmulatedPc pc(port, holder);
                FakeMachine fake(port, holder);
                EXPECT_EQ(call.call(fake.driver(), port.id), call.call(pc.driver(), port.id))
                    << call.name << " on " << port.name << " held by "
                    << (holder == Holder::Nobody ? "nobody"
                        : holder == Holder::Here ? "this program"
                                                 : "another program");
            }
        }
    }
}

TEST(FakeCommDriver, ClosingAPortClosesItForWhoeverHeldIt) {
    for (Holder holder : {Holder::Here, Holder::AnotherProgram}) {
        EmulatedPc pc(kPorts[0], holder);
        FakeMachine fake(kPorts[0], holder);
        for (CommDriver* driver : {&pc.driver(), &fake.driver()}) {
            EXPECT_EQ(driver->CloseComm(0), 0);
            EXPECT_EQ(State(*driver, 0), IE_NOPEN) << "closed";
            EXPECT_EQ(driver->OpenComm("COM1", 64, 64), 0) << "free to open again";
        }
    }
}

}  // namespace
}  // namespace lg
