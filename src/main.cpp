// Lineglow: the lamps of a serial or parallel port.
#include <QApplication>
#include <QString>
#include <QtGlobal>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "launch/device_argument.h"
#include "launch/launch.h"
#include "launch/qt_arguments.h"
#include "platform/core/platform_options.h"
#include "platform/qt/high_dpi.h"

namespace {

// The offscreen platform of headless runs warns about every raise(); nothing is wrong then. What
// Qt finds wrong with the runtime folder Lineglow says itself, in lineglow-spy's words.
void filterQtMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.startsWith(QLatin1String("This plugin does not support"))) return;
    if (text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
    if (text.startsWith(QLatin1String("QStandardPaths: wrong "))) return;
    std::cerr << qPrintable(qFormatLogMessage(type, context, text)) << "\n";
}

bool environmentHas(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Qt's default platform needs an X or Wayland display; without one it aborts the program.
bool displayMissing(const lg::QtArguments& qt) {
    return !qt.platformGiven && !environmentHas("QT_QPA_PLATFORM") && !environmentHas("DISPLAY") &&
           !environmentHas("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char** argv) {
    // Everything that needs no screen comes first: help, version, the summary and every error
    // of the command line are answered without a display.
    const lg::QtArguments qt =
        lg::SplitQtArguments(std::vector<std::string>(argv + 1, argv + argc));
    lg::PlatformOptions options = lg::ParsePlatformOptions(qt.rest);
    if (!options.error.empty()) {
        std::cerr << "lineglow: " << options.error << "\n"
                  << "Try 'lineglow --help'.\n";
        return 2;
    }
    if (options.help) {
        std::cout << lg::UsageText();
        return 0;
    }
    if (options.version) {
        std::cout << "lineglow " << LINEGLOW_VERSION << "\n";
        return 0;
    }
    if (options.machine == lg::PlatformOptions::Machine::Sim) {
        if (std::string error = lg::DeviceOnTheEmulatedPc(options.programArgs); !error.empty()) {
            std::cerr << "lineglow: " << error << "\n";
            return 2;
        }
    }
    lg::RunScenario scenario = lg::LoadRunScenario(options);
    if (!scenario.error.empty()) {
        std::cerr << scenario.error << "\n";
        return 2;
    }
    if (options.summary) return lg::PrintSummary(options, scenario.scenario);
    if (displayMissing(qt)) {
        std::cerr << "lineglow: there is no display to show the window on (neither DISPLAY nor "
                     "WAYLAND_DISPLAY is set); start it in a desktop session, or set "
                     "QT_QPA_PLATFORM=offscreen to run it without a screen\n";
        return 1;
    }

    qInstallMessageHandler(filterQtMessages);
    lg::UseWholeDevicePixelRatios();
    // Qt takes its own options (-platform, -display ...) out of argv.
    QApplication app(argc, argv);
    QApplication::setApplicationName("Lineglow");
    QGuiApplication::setDesktopFileName("org.lineglow.Lineglow");  // data/*.desktop
    QApplication::setQuitOnLastWindowClosed(false);
    options.programArgs =
        lg::ParsePlatformOptions(std::vector<std::string>(argv + 1, argv + argc)).programArgs;

    if (options.machine == lg::PlatformOptions::Machine::Sim) {
        return lg::RunOnEmulatedPc(options, std::move(*scenario.scenario), argv[0]);
    }
    return lg::RunOnHost(options, std::move(scenario.scenario), argv[0]);
}
