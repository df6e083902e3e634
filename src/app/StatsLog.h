#pragma once
// StatsLog: the --stats switch. Once a second of real time it logs the frame
// counters averaged over the frames of that second:
//
//   stats: 60 frames, 60.0 fps, draw calls 31, ms per frame: simulation 0.42,
//   interface 0.18, draw 1.10, present 0.31, total 2.01
//
// Phases as FrameStats.h defines them; "fps" counts frames by the real clock.
// Headless frames draw nothing, so their draw phase reads 0 (screenshots aside).
// Automated runs (--script, --console) get the same figures from the console's
// `stats` command instead, which averages since the last `stats`.
#include <chrono>
#include <string>

#include "platform/core/FrameStats.h"
#include "platform/core/SceneSystem.h"

namespace ct {

/// Sums of frame figures over a stretch of frames.
struct FrameTotals {
    int frames = 0;
    int drawnFrames = 0;
    double simulation = 0, interface = 0, draw = 0, present = 0;
    long long drawCalls = 0;
    /// The dearest single frame (all phases), seconds: a scene switch shows here.
    double slowest = 0;

    void Add(const FrameStats& f);
    /// One line: averages per frame, in milliseconds.
    std::string Describe(double realSeconds) const;
};

class StatsLog : public EngineService {
public:
    void EndFrame(Engine& engine) override;

private:
    FrameTotals totals_;
    std::chrono::steady_clock::time_point since_ = std::chrono::steady_clock::now();
    bool first_ = true;
};

} // namespace ct
