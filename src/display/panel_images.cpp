// The prepared images of the lamp display: the composed panel, the title strip and the lamps,
// recoloured once after each rebuild request and cached in their slots in between.
#include <algorithm>

#include "display/lamp_display_impl.h"
#include "display/panel_frame.h"
#include "display/pixel_ops.h"

namespace lg {

namespace {

// The integer part of (outer - inner) / 2 + 0.5, for outer >= inner.
int HalfOfExcess(int outer, int inner) {
    return (outer - inner + 1) / 2;
}

}  // namespace

Image LampDisplay::Impl::Load(std::string_view name) {
    ++counters.bitmapLoads;
    std::optional<Image> image = loader(name);
    return image ? std::move(*image) : Image{};
}

void LampDisplay::Impl::PreparePanel(BackgroundSlot slot, std::string_view name, int w, int h,
                                     int code) {
    Rect client = ClientRect();
    int r = client.right, b = client.bottom;
    int pw = std::max(r, w);
    bool singleRow = SingleRowPanel();
    if (singleRow) h += TextLinesHeight();
    int ph = std::max(b, h);
    if (!state.panelRebuild && composedExists) return;

    PanelColours colours = Colours();
    Image& background = backgroundSlots[slot];
    background = Load(name);
    RecolourImage(background, w, h, RecolourRules::Background, colours);
    ++counters.imagesRecoloured;

    composedPanel = Image(r, b, colours.background);
    composedExists = true;
    ++counters.panelsComposed;
    int offX = HalfOfExcess(pw, w);
    int offY = HalfOfExcess(ph, h);
    BitBlt(composedPanel, offX, 0, w, h, background, 0, 0);
    for (int x = 0; x <= r; ++x) {
        for (int y = 0; y <= b; ++y) {
            bool inside = offX < x && x < offX + w && offY < y && y < offY + h;
            if (!inside) SetPixel(composedPanel, x, y, colours.background);
        }
    }
    if (code > 0) {
        DrawPanelFrame(composedPanel, r, b, settings.Display3D);
    } else {
        DrawIconFrame(composedPanel, r, b, settings.Icon3D);
    }
    if (singleRow && TextLineCount() > 0) DrawEtchedSeparator(composedPanel, r);
}

Image& LampDisplay::Impl::PrepareTitleStrip(int stripWidth) {
    if (state.titleRebuild) {
        const TitleStripInfo* strip = FindTitleStrip(settings.OrientationTitle);
        titleStrip = strip ? Load(TitleStripResource(*strip, settings.Title3D)) : Image{};
        RecolourImage(titleStrip, stripWidth, kTitleStripHeight, RecolourRules::Background,
                      Colours());
        ++counters.imagesRecoloured;
    }
    return titleStrip;
}

void LampDisplay::Impl::DrawLamp(Image& target, bool lit, int column, int row, int code,
                                 bool unknownLine) {
    std::optional<LampImageSet> images = LampImagesFor(code, settings.LampLook == 1);
    bool& rebuild = code == kTitleStripCode ? state.titleRebuild : state.panelRebuild;
    if (rebuild && images) {
        LoadLampImage(images->lit, images->recolourWidth, images->recolourHeight);
        LoadLampImage(images->dark, images->recolourWidth, images->recolourHeight);
        if (images->noLight) {
            LoadLampImage(*images->noLight, images->recolourWidth, images->recolourHeight);
        }
        // The image of unknown lines is prepared only while there are some.
        bool unknownNeeded = state.portCondition == PortCondition::LinesUnknown;
        if (unknownNeeded && images->unknownLine && images->unknownLine != images->noLight) {
            LoadLampImage(*images->unknownLine, images->recolourWidth, images->recolourHeight);
        }
    }
    rebuild = false;
    if (!images) return;

    const Image& image = LampImage(*images, lit, column, code, unknownLine);
    LampGrid grid;
    int centring = 0;
    if (code == kTitleStripCode) {
        grid = TitleStripGrid(settings.Title3D);
    } else {
        const LayoutInfo* layout = FindLayout(code);
        if (!layout) return;
        grid = layout->grid;
        if (code > 0) centring = Centring(layout->imageWidth);
    }
    BitBlt(target, grid.x0 + column * grid.dx + centring, grid.y0 + row * grid.dy, image.width,
           image.height, image, 0, 0);
}

const Image& LampDisplay::Impl::LampImage(const LampImageSet& images, bool lit, int column,
                                          int code, bool unknownLine) {
    LampSlot chosen = images.lit;
    if (unknownLine && images.unknownLine) {
        chosen = *images.unknownLine;
        if (lampSlots[chosen].width == 0) {  // lines that became unknown since the last rebuild
            LoadLampImage(chosen, images.recolourWidth, images.recolourHeight);
        }
    } else if (!lit) {
        bool noLight = images.noLight && UsesNoLightImage(code, column, settings);
        chosen = noLight ? *images.noLight : images.dark;
    }
    return lampSlots[chosen];
}

void LampDisplay::Impl::LoadLampImage(LampSlot slot, int width, int height) {
    Image& image = lampSlots[slot];
    image = Load(LampResourceName(slot));
    RecolourImage(image, width, height, RecolourRules::Lamp, Colours());
    ++counters.imagesRecoloured;
}

// Lamps of a panel narrower than the client area are centred in it.
int LampDisplay::Impl::Centring(int imageWidth) {
    int pw = std::max(imageWidth, ClientRect().right);
    return HalfOfExcess(pw, imageWidth);
}

}  // namespace lg
