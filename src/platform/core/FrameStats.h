#pragma once
// FrameStats: where the last frame's CPU time went, for --stats and benchmarks.
//
// Times are seconds of the real clock, measured by the engine around each part
// of Engine::Frame:
//   simulation  input, physics steps, OnFrame, delayed calls, removals, scene loads
//   interface   the interface systems' layout, input routing and drawing
//   draw        the world pass (and any other non-interface system's Render)
//   present     the services' EndFrame: showing the picture (a vsync wait counts)
// Draw calls are counted by the renderer and copied in at the end of the frame.
// `drawn` is false for frames that drew nothing (headless runs draw only for
// screenshots).
#include <cstdint>

namespace ct {

struct FrameStats {
    double simulation = 0;
    double interface = 0;
    double draw = 0;
    double present = 0;
    int drawCalls = 0;
    bool drawn = false;

    double Total() const { return simulation + interface + draw + present; }
};

} // namespace ct
