#include "display/lamp_images.h"

#include <cstdlib>

#include "display/layout_table.h"
#include "monitor/lamp_state.h"

namespace lg {

namespace {

constexpr std::string_view kLampNames[kLampSlotCount] = {
    "LIGHTON_R",
    "LIGHTOFF_R",
    "LIGHTON_F",
    "LIGHTOFF_F",
    "LIGHTON_LARGE_R",
    "LIGHTOFF_LARGE_R",
    "LIGHTON_LARGE_F",
    "LIGHTOFF_LARGE_F",
    "LIGHTON_Modem_R",
    "LIGHTOFF_Modem_R",
    "NOLIGHT_Modem_R",
    "LIGHTON_Modem_F",
    "LIGHTOFF_Modem_F",
    "NOLIGHT_Modem_F",
    "LIGHTON_Parallel",
    "LIGHTOFF_Parallel",
    "LIGHTON_Parallel_Small",
    "LIGHTOFF_Parallel_Small",
    "LIGHTON_Title_F",
    "LIGHTOFF_Title_F",
    "NOLIGHT_Title",
    "NOLIGHT_R",
    "NOLIGHT_F",
    "NOLIGHT_LARGE_R",
    "NOLIGHT_LARGE_F",
};

struct CodeImages {
    int firstCode;
    int lastCode;
    LampImageSet round;
    LampImageSet flat;
};

constexpr CodeImages kImagesByCode[] = {
    {1,
     2,
     {kLightOnLargeR, kLightOffLargeR, std::nullopt, 20, 20, kNoLightLargeR},
     {kLightOnLargeF, kLightOffLargeF, std::nullopt, 20, 20, kNoLightLargeF}},
    {3,
     3,
     {kLightOnR, kLightOffR, std::nullopt, 12, 12, kNoLightR},
     {kLightOnF, kLightOffF, std::nullopt, 12, 12, kNoLightF}},
    {-5,
     -1,
     {kLightOnR, kLightOffR, std::nullopt, 12, 12, kNoLightR},
     {kLightOnF, kLightOffF, std::nullopt, 12, 12, kNoLightF}},
    {4,
     4,
     {kLightOnModemR, kLightOffModemR, std::nullopt, 12, 12, kNoLightModemR},
     {kLightOnModemF, kLightOffModemF, std::nullopt, 12, 12, kNoLightModemF}},
    {5,
     5,
     {kLightOnModemR, kLightOffModemR, kNoLightModemR, 12, 12, kNoLightModemR},
     {kLightOnModemF, kLightOffModemF, kNoLightModemF, 10, 11, kNoLightModemF}},
    {6,
     6,
     {kLightOnParallel, kLightOffParallel, std::nullopt, 10, 6, std::nullopt},
     {kLightOnParallel, kLightOffParallel, std::nullopt, 10, 6, std::nullopt}},
    {-6,
     -6,
     {kLightOnParallelSmall, kLightOffParallelSmall, std::nullopt, 9, 4, std::nullopt},
     {kLightOnParallelSmall, kLightOffParallelSmall, std::nullopt, 9, 4, std::nullopt}},
    {kTitleStripCode,
     kTitleStripCode,
     {kLightOnTitleF, kLightOffTitleF, kNoLightTitle, 11, 8, kNoLightTitle},
     {kLightOnTitleF, kLightOffTitleF, kNoLightTitle, 11, 8, kNoLightTitle}},
};

constexpr int kOhColumn = 3;
constexpr int kSynColumn = 10;
constexpr int kArqColumn = 11;
constexpr int kCourierLayout = 5;

}  // namespace

std::string_view LampResourceName(LampSlot slot) {
    return kLampNames[slot];
}

std::optional<LampImageSet> LampImagesFor(int code, bool round) {
    for (const CodeImages& images : kImagesByCode) {
        if (code >= images.firstCode && code <= images.lastCode) {
            return round ? images.round : images.flat;
        }
    }
    return std::nullopt;
}

bool IsPortLine(int serialLamp) {
    switch (serialLamp) {
        case kCTS:
        case kRTS:
        case kRI:
        case kDCD:
        case kDSR:
        case kDTR:
            return true;
        default:
            return false;
    }
}

bool UsesNoLightImage(int code, int column, const PortSettings& settings) {
    bool twelveLamps =
        code == kCourierLayout ||
        (code == kTitleStripCode && std::abs(settings.OrientationTitle) == kCourierLayout);
    if (!twelveLamps) return false;
    if (column == kOhColumn || column == kSynColumn) return true;
    return column == kArqColumn && settings.SpyConnectInDisplay == 0 &&
           settings.SpyConnectInTitle == 0;
}

}  // namespace lg
