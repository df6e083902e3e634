// libFuzzer entry: `scenefuzz [libFuzzer options] [corpus folders]`, e.g.
//   scenefuzz -max_total_time=1800 -rss_limit_mb=2048 corpus/ tests/fixtures/reader/scenes
#include "SceneFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ct::fuzz::ReadSceneBytes(data, size);
    return 0;
}
