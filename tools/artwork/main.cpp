// Draws every bitmap resource of the program and writes it as NAME.bmp into the folder given
// on the command line (src/resources/bitmaps).
#include <exception>
#include <iostream>

#include "bmp_file.h"
#include "key_colours.h"
#include "lamps.h"
#include "panels.h"
#include "splash.h"

int main(int argc, char** argv) {
    using namespace artwork;
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " OUTPUT_FOLDER\n";
        return 2;
    }
    const std::string folder = argv[1];
    try {
        std::vector<NamedCanvas> keyed = PanelBackgrounds();
        for (auto& image : TitleStrips()) keyed.push_back(std::move(image));
        for (auto& image : LampImages()) keyed.push_back(std::move(image));
        keyed.push_back({"ICON_LOGO", DrawProgramIcon()});
        for (const NamedCanvas& image : keyed)
            WriteFile(folder + "/" + image.name + ".bmp", EncodeBmp(image.canvas, KeyPalette(), 8));
        WriteFile(folder + "/SPLASH.bmp", EncodeBmp(DrawSplash(), SplashPalette(), 4));
        std::cout << keyed.size() + 1 << " bitmaps written to " << folder << "\n";
    } catch (const std::exception& e) {
        std::cerr << "artwork: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
