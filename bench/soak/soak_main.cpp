// bench/soak: days of simulated use of the program on the emulated PC at --sim-speed max, with
// random calls, rings, carrier drops, port switches and terminal traffic across a wrap of the
// tick count. Every line of the call logs is checked against a model worked out from the plan
// of the run, and the program's resident memory and open descriptors must stay flat.
//   soak [--days N] [--seed S] [--binary PATH] [--keep DIR]
// Exits 0 when everything held, 1 when something did not, 2 for a bad command line.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "soak_check.h"
#include "soak_model.h"
#include "soak_plan.h"
#include "soak_run.h"

namespace {

namespace fs = std::filesystem;

struct Options {
    double days = 30;
    std::uint64_t seed = 1;
    std::string binary = LINEGLOW_BINARY;
    std::string keep;  // where the run's files stay; empty: a temporary folder, removed
};

bool Parse(int argc, char** argv, Options& o) {
    // Each option takes a value.
    for (int i = 1; i < argc; i += 2) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!value) return false;
        if (arg == "--days") {
            char* end = nullptr;
            o.days = std::strtod(value, &end);
            if (*end != '\0' || !(o.days >= 0.02 && o.days <= 366)) return false;
        } else if (arg == "--seed") {
            o.seed = std::strtoull(value, nullptr, 10);
        } else if (arg == "--binary") {
            o.binary = value;
        } else if (arg == "--keep") {
            o.keep = value;
        } else {
            return false;
        }
    }
    return true;
}

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Mib(long kib) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MiB", kib / 1024.0);
    return text;
}

struct Flatness {
    bool judged = false;
    bool flat = true;
    std::string text;
};

// The first fifth of the run warms up; after it memory may not grow by more than 4 MiB and
// no descriptor may stay open that was not open then.
Flatness JudgeFlatness(std::vector<soak::Sample> samples) {
    std::erase_if(samples, [](const soak::Sample& s) { return s.rssKiB <= 0; });
    Flatness f;
    if (samples.size() < 20) {
        f.text = "the run was too short to judge memory and descriptors";
        return f;
    }
    const std::size_t warm = samples.size() / 5;
    long baseRss = 0, laterRss = 0;
    int baseFds = 0, laterFds = 0;
    for (std::size_t i = warm / 2; i < warm; ++i) {
        baseRss = std::max(baseRss, samples[i].rssKiB);
        baseFds = std::max(baseFds, samples[i].descriptors);
    }
    for (std::size_t i = warm; i < samples.size(); ++i) {
        laterRss = std::max(laterRss, samples[i].rssKiB);
        laterFds = std::max(laterFds, samples[i].descriptors);
    }
    f.judged = true;
    f.flat = laterRss - baseRss <= 4 * 1024 && laterFds <= baseFds;
    std::string fifths;
    for (int k = 1; k <= 5; ++k) {
        fifths += (k > 1 ? ", " : "") + Mib(samples[samples.size() * k / 5 - 1].rssKiB);
    }
    f.text = "resident memory at each fifth of the run " + fifths + "; " + Mib(baseRss) +
             " after warming up, at most " + Mib(laterRss) + " later (" +
             (laterRss >= baseRss ? "+" : "") + Mib(laterRss - baseRss) + "); open descriptors " +
             std::to_string(baseFds) + ", at most " + std::to_string(laterFds) + " later; " +
             std::to_string(samples.size()) + " samples";
    return f;
}

int CountOf(const soak::Plan& plan, soak::EventKind kind) {
    return static_cast<int>(std::count_if(plan.events.begin(), plan.events.end(),
                                          [&](const soak::Event& e) { return e.kind == kind; }));
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: soak [--days N (0.02 to 366)] [--seed S] [--binary PATH] "
                     "[--keep DIR]\n");
        return 2;
    }
    const fs::path folder =
        options.keep.empty()
            ? fs::temp_directory_path() / ("lineglow-soak-" + std::to_string(::getpid()))
            : fs::path(options.keep);
    fs::create_directories(folder / "win");
    fs::create_directories(folder / "prog");

    const soak::Plan plan = soak::MakePlan(options.days, options.seed);
    const soak::Model model = soak::ModelOf(plan);
    std::ofstream(folder / "soak.scn") << soak::ScenarioText(plan);
    std::ofstream(folder / "win" / "LINEGLOW.INI") << soak::IniText();

    std::printf(
        "soak: %g days on the emulated PC at --sim-speed max, seed %llu: %zu events "
        "(%d answered calls, %d dialled, %d dropped before they were logged, %d rings "
        "unanswered, %d spells on COM2); the tick count wraps %.1f minutes in\n",
        options.days, static_cast<unsigned long long>(options.seed), plan.events.size(),
        CountOf(plan, soak::EventKind::Answered), CountOf(plan, soak::EventKind::Dialled),
        CountOf(plan, soak::EventKind::Dropped), CountOf(plan, soak::EventKind::Unanswered),
        CountOf(plan, soak::EventKind::AwayAndBack), plan.wrapAt / 60000.0);
    std::fflush(stdout);

    const soak::RunResult run = soak::RunLineglow(
        options.binary,
        {"--scenario", (folder / "soak.scn").string(), "--sim-speed", "max", "--windir",
         (folder / "win").string(), "--progdir", (folder / "prog").string()},
        (folder / "stderr.txt").string());
    bool passed = run.status == 0;
    std::printf(
        "soak: the program ran %.1f s (%.1f s of CPU) and ended with status %d; %lld "
        "transcript lines\n",
        run.seconds, run.cpuSeconds, run.status, run.transcriptLines);
    if (!run.errors.empty())
        std::printf("soak: it said on standard error:\n%s", run.errors.c_str());

    const soak::CheckResult check = soak::CheckLogs(model, Read(folder / "prog" / "LINEGLOW.RI"),
                                                    Read(folder / "prog" / "LINEGLOW.DCD"));
    std::printf(
        "soak: checked %d lines of LINEGLOW.RI and %d lines of LINEGLOW.DCD against the "
        "model (%zu and %zu expected)\n",
        check.ringLines, check.connectionLines, model.rings.size(), model.connections.size());
    for (const std::string& problem : check.problems) std::printf("soak:   %s\n", problem.c_str());
    passed = passed && check.problems.empty();

    const bool soundsMatch =
        run.ringSounds == model.sounds.rings && run.connectSounds == model.sounds.connects &&
        run.disconnectSounds == model.sounds.disconnects && run.messageBoxes == 0;
    std::printf(
        "soak: sounds played: ring %d of %d, connect %d of %d, disconnect %d of %d; "
        "%d message boxes\n",
        run.ringSounds, model.sounds.rings, run.connectSounds, model.sounds.connects,
        run.disconnectSounds, model.sounds.disconnects, run.messageBoxes);
    passed = passed && soundsMatch;

    const Flatness flatness = JudgeFlatness(run.samples);
    std::printf("soak: %s\n", flatness.text.c_str());
    passed = passed && flatness.flat;

    std::printf("soak: %s\n", passed ? "passed" : "FAILED");
    if (passed && options.keep.empty()) {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    } else {
        std::printf("soak: the run's files are in %s\n", folder.c_str());
    }
    return passed ? 0 : 1;
}
