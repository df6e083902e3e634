#pragma once
// SpriteSheet: a PNG and its JSON description in the "array" form that common
// sprite editors export (and tools/artsheet writes):
//
//   {"frames": [{"filename": "run 0", "frame": {"x":0,"y":0,"w":16,"h":16},
//                "duration": 100}, ...],
//    "meta": {"image": "player0.png", "size": {"w":64,"h":64},
//             "frameTags": [{"name": "run", "from": 0, "to": 5, "direction": "forward"}],
//             "pivot": {"x": 8, "y": 16},        pixels from a frame's top-left (default: centre)
//             "pixelsPerUnit": 16,               (default 16)
//             "slices": [{"name": "nine", "keys": [{"frame": 0,
//                          "bounds": {...}, "center": {...}}]}]}}   9-slice borders
//
// `meta.image` is relative to the JSON file's folder. Durations are
// milliseconds in the file and kept as such (durationMs) and as seconds.
// `from` and `to` are inclusive frame indices. Direction is "forward",
// "reverse", "pingpong" or "pingpong_reverse".
//
// Asset paths (see RenderAssets.h):
//   "sprites/characters/player0.json"           the sheet
//   "sprites/characters/player0.json#run"       sprite: first frame of tag "run"
//   "sprites/characters/player0.json#run:2"     sprite: frame 2 of tag "run" (counted in the tag)
//   "sprites/characters/player0.json#run 2"     sprite: the frame with that filename
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/render/Sprite.h"

namespace ct {

class AssetDatabase;

enum class TagDirection { Forward, Reverse, PingPong, PingPongReverse };

struct SheetFrame {
    std::string filename;
    PixelRect rect;
    int durationMs = 100;
    float duration() const { return float(durationMs) / 1000.f; }
    std::shared_ptr<Sprite> sprite;
};

struct SheetTag {
    std::string name;
    int from = 0, to = 0;  // inclusive
    TagDirection direction = TagDirection::Forward;
    int FrameCount() const { return to - from + 1; }
};

/// One step of a tag's animation.
struct TagFrame {
    int frame = 0;  // index into frames()
    std::shared_ptr<Sprite> sprite;
    float duration = 0.1f;  // seconds
};

class SpriteSheet : public Asset {
public:
    /// Reads a sheet description. `file` names the JSON in messages; `imageDir`
    /// is the folder meta.image is relative to. Null with `error` (naming `file`,
    /// and the image path when the image is missing) on failure.
    static std::shared_ptr<SpriteSheet> Parse(const std::string& jsonText, const std::string& file,
                                              const std::string& imageDir, std::string& error);
    /// The same with an image already in hand (tests, generated sheets).
    static std::shared_ptr<SpriteSheet> Parse(const std::string& jsonText, const std::string& file,
                                              std::shared_ptr<Texture> image, std::string& error);

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    const std::vector<SheetFrame>& frames() const { return frames_; }
    const std::vector<SheetTag>& tags() const { return tags_; }
    int FrameCount() const { return int(frames_.size()); }

    /// Null when absent.
    const SheetTag* FindTag(const std::string& name) const;
    /// Index of the frame with this filename, or -1.
    int FindFrame(const std::string& filename) const;
    /// Sprite of frame `index` (null when out of range).
    std::shared_ptr<Sprite> FrameSprite(int index) const;
    /// The tag's frames in play order for one pass of its direction: forward
    /// from..to, reverse to..from, pingpong from..to..from+1 (the ends once),
    /// pingpong_reverse to..from..to-1. Empty for an unknown tag. Made once,
    /// when the sheet is read, so animators may ask every frame.
    const std::vector<TagFrame>& TagFrames(const std::string& tag) const;
    /// The sum of the durations of TagFrames(tag), seconds.
    float TagDuration(const std::string& tag) const;
    /// The same by the tag's index in tags() (FindTag's answer minus tags().data()).
    const std::vector<TagFrame>& TagFramesAt(size_t tag) const { return tagFrames_.at(tag); }
    float TagDurationAt(size_t tag) const { return tagDurations_.at(tag); }
    /// Resolves the part of a sprite path after '#' (see the top of this file);
    /// null with `error` listing the tags when nothing matches.
    std::shared_ptr<Sprite> FindSprite(const std::string& fragment, std::string& error) const;

private:
    bool Read(const std::string& jsonText, const std::string& file, std::string& error);
    bool Finish(std::shared_ptr<Texture> image, const std::string& file, std::string& error);

    std::shared_ptr<Texture> texture_;
    std::vector<SheetFrame> frames_;
    std::vector<SheetTag> tags_;
    // Per tag (same index): its frames in play order and their total duration.
    std::vector<std::vector<TagFrame>> tagFrames_;
    std::vector<float> tagDurations_;
    std::string image_;
    int sheetW_ = 0, sheetH_ = 0;
    bool hasPivot_ = false;
    float pivotX_ = 0, pivotY_ = 0;  // pixels from a frame's top-left
    float pixelsPerUnit_ = 16;
    struct SliceKey {
        int fromFrame = 0;
        PixelRect bounds, center;
    };
    std::vector<SliceKey> slices_;
};

} // namespace ct
