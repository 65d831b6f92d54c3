#include "dialogs/loggings_dialog.h"

#include "dialogs/editor_failure.h"
#include "dialogs/help_contexts.h"
#include "dialogs/numeric_field.h"
#include "spy/call_bytes.h"

namespace lg {

namespace {

using namespace loggings;

constexpr const char* kCaption = "Lineglow";

UINT Checked(bool on) {
    return on ? BST_CHECKED : BST_UNCHECKED;
}
std::int16_t Flipped(std::int16_t key) {
    return key == 0 ? 1 : 0;
}

struct NumberKey {
    int edit;
    int spinner;
    std::int16_t PortSettings::*key;
};
constexpr NumberKey kNumbers[] = {
    {kUptime, kUptimeSpinner, &PortSettings::DCDInterval},
    {kNegotiation, kNegotiationSpinner, &PortSettings::NegotiationDelay},
};
constexpr FieldBounds kNotNegative{0, std::nullopt};

// The messages of the two logs; they name the files as the program always called them.
struct LogTexts {
    const char* extension;
    const char* notepadFailed;
    const char* notFound;
    const char* deleted;
    const char* notYet;  // where the system can tell that the log is not there
};
constexpr LogTexts kRingLog{
    "RI", "An error occured when trying to start NOTEPAD.", "Can not find the log file LINEGLOW.RI",
    "The log file LINEGLOW.RI has been deleted.", "no log yet: LINEGLOW.RI does not exist"};
constexpr LogTexts kConnectLog{"DCD", "An error occured when trying to start NOTEPAD",
                               "Can not find the log file LINEGLOW.DCD",
                               "The log file LINEGLOW.DCD has been deleted.",
                               "no log yet: LINEGLOW.DCD does not exist"};

}  // namespace

std::string LoggingsDialog::SentLine(std::int64_t count) {
    return std::to_string(count) + " bytes sent" + std::string(14, ' ');
}

std::string LoggingsDialog::ReceivedLine(std::int64_t count) {
    return std::to_string(count) + " bytes received" + std::string(11, ' ');
}

LoggingsDialog::LoggingsDialog(Platform& platform, SharedRecord& shared)
    : ModalDialog(platform, "Loggings"), shared_(shared), hook_(platform) {}

void LoggingsDialog::SetupWindow() {
    const PortSettings& ps = shared_.settings;
    for (const NumberKey& number : kNumbers)
        p_.dialogs.LimitDlgItemText(Handle(), number.edit, kNumberFieldChars);
    SetCheck(kLogRings, serial() ? Checked(ps.LogRI == 1) : BST_INDETERMINATE);
    SetCheck(kLogConnects, serial() ? Checked(ps.LogDCD == 1) : BST_INDETERMINATE);
    const bool spyBoxes = serial() && ps.LogDCD == 1;
    SetCheck(kDialString, spyBoxes ? Checked(ps.DialNumber == 1) : BST_INDETERMINATE);
    SetText(kUptime, std::to_string(ps.DCDInterval));
    SetText(kNegotiation, std::to_string(ps.NegotiationDelay));
    if (ps.LogTotalBytes == 1) ShowCounters();
    SetCheck(kTotalBytes, spyBoxes ? Checked(ps.LogTotalBytes == 1) : BST_INDETERMINATE);
    hook_.Install();
}

void LoggingsDialog::ShowSpyBoxes() {
    const PortSettings& ps = shared_.settings;
    if (ps.LogDCD == 1) {
        SetCheck(kDialString, Checked(ps.DialNumber == 1));
        SetCheck(kTotalBytes, Checked(ps.LogTotalBytes == 1));
    } else {
        SetCheck(kDialString, BST_INDETERMINATE);
        SetCheck(kTotalBytes, BST_INDETERMINATE);
    }
}

void LoggingsDialog::ShowCounters() {
    SetText(kSentLine, SentLine(shared_.spy.sentThisCall));
    SetText(kReceivedLine, ReceivedLine(shared_.spy.receivedThisCall));
}

void LoggingsDialog::ZeroCounters() {
    // From now on, from the line's counts where it has them.
    RestartCallBytes(p_.comm, static_cast<std::int16_t>(shared_.state.PortNumber - 1), shared_.spy);
    SetText(kSentLine, "0 bytes sent" + std::string(17, ' '));
    SetText(kReceivedLine, "0 bytes received" + std::string(13, ' '));
}

void LoggingsDialog::OnCommand(int id, UINT code) {
    PortSettings& ps = shared_.settings;
    for (const NumberKey& number : kNumbers) {
        if (number.edit != id) continue;
        if (code == EN_CHANGE) ps.*number.key = ChangedValue(Text(id), kNotNegative);
        return;
    }
    switch (id) {
        case kLogRings:
            if (!serial()) return;
            ps.LogRI = Flipped(ps.LogRI);
            SetCheck(id, Checked(ps.LogRI == 1));
            return;
        case kLogConnects:
            if (!serial()) return;
            ps.LogDCD = Flipped(ps.LogDCD);
            SetCheck(id, Checked(ps.LogDCD == 1));
            ShowSpyBoxes();
            return;
        case kDialString:
            if (!serial() || ps.LogDCD != 1) return;
            ps.DialNumber = Flipped(ps.DialNumber);
            SetCheck(id, Checked(ps.DialNumber == 1));
            return;
        case kTotalBytes:
            if (!serial() || ps.LogDCD != 1) return;
            ps.LogTotalBytes = Flipped(ps.LogTotalBytes);
            SetCheck(id, Checked(ps.LogTotalBytes == 1));
            if (ps.LogTotalBytes == 1) {
                ZeroCounters();
            } else {
                SetText(kSentLine, std::string(30, ' '));
                SetText(kReceivedLine, std::string(30, ' '));
            }
            return;
        case kReset:
            ZeroCounters();
            return;
        case kShowRingLog:
        case kShowConnectLog:
            if (serial()) ShowLog(id == kShowRingLog);
            return;
        case kDeleteRingLog:
        case kDeleteConnectLog:
            if (serial()) DeleteLog(id == kDeleteRingLog);
            return;
        case kHelp:
            OnHelpKey();
            return;
        default:
            ModalDialog::OnCommand(id, code);
    }
}

// The program's file with its extension replaced: LINEGLOW.EXE gives LINEGLOW.RI and .DCD.
std::string LoggingsDialog::LogPath(bool rings) const {
    std::string path = p_.system.GetModuleFileName("lineglow.exe");
    if (path.size() >= 3) path.resize(path.size() - 3);
    return path + (rings ? kRingLog : kConnectLog).extension;
}

void LoggingsDialog::ShowLog(bool rings) {
    const LogTexts& texts = rings ? kRingLog : kConnectLog;
    const std::string path = LogPath(rings);
    if (p_.shell.WinExec("notepad " + path, SW_SHOWNORMAL) >= 32) return;
    const std::string explained = EditorFailureText(
        p_.shell.LastExecFailure(), "open " + path + " in a text editor", texts.notYet);
    p_.windowing.MessageBox(Handle(), explained.empty() ? texts.notepadFailed : explained, kCaption,
                            MB_ICONSTOP);
}

void LoggingsDialog::DeleteLog(bool rings) {
    const LogTexts& texts = rings ? kRingLog : kConnectLog;
    const std::string path = LogPath(rings);
    if (!p_.files.CanOpen(path)) {
        p_.windowing.MessageBox(Handle(), texts.notFound, kCaption, MB_ICONSTOP);
        return;
    }
    if (p_.files.Remove(path))
        p_.windowing.MessageBox(Handle(), texts.deleted, kCaption, MB_ICONEXCLAMATION);
}

void LoggingsDialog::OnSpinner(int id, UINT code) {
    for (const NumberKey& number : kNumbers) {
        if (number.spinner != id) continue;
        const std::int16_t value = SpunValue(Text(number.edit), code, kNotNegative);
        shared_.settings.*number.key = value;
        SetText(number.edit, std::to_string(value));
    }
}

void LoggingsDialog::OnHelpKey() {
    p_.shell.WinHelp(Handle(), kHelpFile, HELP_CONTEXT, kHelpLoggingsContext);
}

void LoggingsDialog::OnDestroy() {
    hook_.Remove();
}

}  // namespace lg
