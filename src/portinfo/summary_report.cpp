#include "portinfo/summary_report.h"

#include "platform/port_numbers.h"

#include <algorithm>
#include <map>

namespace lg {

namespace {

struct LabelledField {
    const char* label;
    int id;
};

// In the dialog's reading order, left to right and top to bottom; the versions first.
constexpr LabelledField kWindowsVersions[] = {{"DOS version", kSummaryDosVersion},
                                              {"Windows version", kSummaryWindowsVersion}};
constexpr LabelledField kDescribedVersions[] = {{"Kernel", kSummaryDosVersion},
                                                {"Distribution", kSummaryWindowsVersion}};
constexpr LabelledField kSystemRows[] = {
    {"ComIrqSharing", kSummaryIrqSharing}, {"Comm Ports", kSummarySerialCount},
    {"CommDriver", kSummaryCommDriver},    {"Parallel Ports", kSummaryParallelCount},
    {"Lineglow", kSummaryWatchedPort},
};
constexpr std::size_t kLabelWidth = 16;

// The headings sit over the columns' values as they fall in a fixed-width font.
struct Group {
    const char* title;
    std::vector<const char*> headings;
    std::vector<int> columns;
};

const Group kGroups[] = {
    {"DOS", {"COM   Port  Chip"}, {kSummaryPortColumn}},
    {"Windows",
     {" COM    IRQ   CTS   RI    DCD    DSR", "D  P  Stop Baud"},
     {kSummaryLineColumn, kSummarySettingsColumn}},
    {"system.ini settings",
     {"Base IRQ FIFO D P Stop", "Baud"},
     {kSummaryIniColumn, kSummaryBaudColumn}},
};
constexpr const char* kColumnGap = "   ";

std::string trimmedRight(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) text.resize(width, ' ');
    return text;
}

}  // namespace

std::string PortSummaryReport(const std::vector<SummaryField>& fields, bool describedSystem) {
    std::map<int, std::string> text;
    for (const SummaryField& field : fields) text[field.id] = field.text;

    std::string report = "Summary of Communication Ports and Settings\n\n";
    auto addRow = [&](const LabelledField& row) {
        report += padded(row.label, kLabelWidth) + text[row.id] + "\n";
    };
    for (const LabelledField& row : describedSystem ? kDescribedVersions : kWindowsVersions)
        addRow(row);
    for (const LabelledField& row : kSystemRows) addRow(row);
    for (const Group& group : kGroups) {
        std::vector<std::size_t> widths;
        for (std::size_t c = 0; c < group.columns.size(); ++c) {
            std::size_t width = std::string(group.headings[c]).size();
            for (int n = 0; n < kComPortCount; ++n) {
                width = std::max(width, trimmedRight(text[group.columns[c] + n]).size());
            }
            widths.push_back(width);
        }
        auto line = [&](auto cellOf) {
            std::string row;
            for (std::size_t c = 0; c < group.columns.size(); ++c) {
                row +=
                    padded(cellOf(c), widths[c]) + (c + 1 < group.columns.size() ? kColumnGap : "");
            }
            return trimmedRight(row) + "\n";
        };
        report += std::string("\n") + group.title + "\n";
        report += line([&](std::size_t c) { return std::string(group.headings[c]); });
        for (int n = 0; n < kComPortCount; ++n) {
            report += line([&](std::size_t c) { return trimmedRight(text[group.columns[c] + n]); });
        }
    }
    return report;
}

}  // namespace lg
