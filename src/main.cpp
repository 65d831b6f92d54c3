// Lineglow: the lamps of a serial or parallel port.
#include <QApplication>
#include <QString>
#include <QtGlobal>

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "launch/launch.h"
#include "platform/core/platform_options.h"

namespace {

// The offscreen platform of headless runs warns about every raise(); nothing is wrong then.
void filterQtMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.startsWith(QLatin1String("This plugin does not support"))) return;
    if (text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
    std::cerr << qPrintable(qFormatLogMessage(type, context, text)) << "\n";
}

// --help is answered before Qt starts, so that it works without a display (in a terminal
// over ssh, for instance).
bool asksForHelp(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--help") return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (asksForHelp(argc, argv)) {
        std::cout << lg::UsageText();
        return 0;
    }
    qInstallMessageHandler(filterQtMessages);
    // Qt takes its own options (-platform, -display ...) out of argv.
    QApplication app(argc, argv);
    QApplication::setApplicationName("Lineglow");
    QGuiApplication::setDesktopFileName("org.lineglow.Lineglow");  // data/*.desktop
    QApplication::setQuitOnLastWindowClosed(false);

    std::vector<std::string> args(argv + 1, argv + argc);
    lg::PlatformOptions options = lg::ParsePlatformOptions(args);
    if (!options.error.empty()) {
        std::cerr << "lineglow: " << options.error << "\n" << "Try 'lineglow --help'.\n";
        return 2;
    }
    if (options.help) {
        std::cout << lg::UsageText();
        return 0;
    }
    if (options.machine == lg::PlatformOptions::Machine::Sim) {
        return lg::RunOnEmulatedPc(options, argv[0]);
    }
    return lg::RunOnHost(options, argv[0]);
}
