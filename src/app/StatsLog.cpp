/*
 * Sums the figures of finished frames and logs their averages about once a second. EndFrame adds
 * one frame, checks the real time elapsed, and on reaching a second logs the line and starts new
 * sums.
 */
#include "app/StatsLog.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace ct {

void FrameTotals::Add(const FrameStats& f) {
    ++frames;
    drawnFrames += f.drawn ? 1 : 0;
    simulation += f.simulation;
    interface += f.interface;
    draw += f.draw;
    present += f.present;
    drawCalls += f.drawCalls;
    slowest = std::max(slowest, f.Total());
}

std::string FrameTotals::Describe(double realSeconds) const {
    // Avoids dividing by zero when no frame was added. The sums are in seconds, so 0.03 s over 60
    // frames prints as 0.5 ms.
    double n = frames > 0 ? double(frames) : 1;
    double ms = 1e3 / n;
    char line[256];
    std::snprintf(line, sizeof line,
                  "%d frames, %.1f fps, draw calls %.1f, ms per frame: simulation %.3f, interface %.3f, "
                  "draw %.3f, present %.3f, total %.3f, slowest frame %.3f",
                  frames, realSeconds > 0 ? frames / realSeconds : 0.0, double(drawCalls) / n, simulation * ms,
                  interface * ms, draw * ms, present * ms, (simulation + interface + draw + present) * ms, slowest * 1e3);
    return line;
}

void StatsLog::EndFrame(Engine& engine) {
    // Runs among the services' EndFrame, so the frame just finishing is not
    // complete yet: count the one before it, whose figures are final.
    if (first_) {
        first_ = false;
        since_ = std::chrono::steady_clock::now();
        return;
    }
    totals_.Add(engine.frameStats());
    auto now = std::chrono::steady_clock::now();
    double elapsed = std::chrono::duration<double>(now - since_).count();
    if (elapsed < 1.0) return;
    Log::Info("stats: " + totals_.Describe(elapsed));
    totals_ = {};
    // Restarting from now is right because Describe received the true elapsed time: 61 frames in
    // 1.02 s give 59.8 fps, not 61.
    since_ = now;
}

} // namespace ct
