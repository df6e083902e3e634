#pragma once
// One parsed art source: everything needed to write its sheet.
#include "Canvas.h"
#include "Palette.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

struct ArtFrame {
    Canvas pixels;
    int durationMs = 100;
};

struct ArtAnimation {
    std::string name;
    std::string direction = "forward"; // forward, reverse or pingpong
    bool still = false;                // declared as not moving: may hold one frame
    int defaultDurationMs = 100;       // for frames that give none
    std::vector<ArtFrame> frames;
};

// 9-slice borders in pixels, measured inwards from each edge of the frame.
struct NineSlice {
    int left = 0, top = 0, right = 0, bottom = 0;
};

struct ArtSheet {
    std::string name;
    int frameWidth = 0;
    int frameHeight = 0;
    int pivotX = 0; // pixels from the frame's left edge
    int pivotY = 0; // pixels from the frame's top edge
    int pixelsPerUnit = 16;
    std::optional<NineSlice> nine;
    Palette palette;
    std::map<std::string, Canvas> parts;
    std::vector<ArtAnimation> animations;

    int FrameCount() const
    {
        int n = 0;
        for (const ArtAnimation& a : animations)
            n += static_cast<int>(a.frames.size());
        return n;
    }
};
