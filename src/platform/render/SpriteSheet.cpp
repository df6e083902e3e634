/*
 * Turns a sheet's JSON text and its image into sprites, tag playback lists and lookups by name.
 * Both Parse overloads run Read, which checks the JSON and fills the plain fields, then Finish,
 * which needs the texture to check the frames and build the sprites. After that the lookups only
 * read: tags_, tagFrames_ and tagDurations_ run in parallel, one entry per tag in file order. A
 * failure at any stage fills `error` and yields null, so a half-read sheet never reaches the
 * caller.
 */
#include "platform/render/SpriteSheet.h"

#include <filesystem>

#include "platform/core/JsonText.h"

namespace ct {

namespace {

using Json = nlohmann::json;

// Reads {"x","y","w","h"}; false when a member is missing or not a number.
bool ReadRect(const Json& j, PixelRect& r) {
    if (!j.is_object()) return false;
    for (const char* k : {"x", "y", "w", "h"})
        if (!j.contains(k) || !j[k].is_number()) return false;
    // Fractional numbers pass the check above and are cut toward zero: 1.9 becomes 1.
    r = {j["x"].get<int>(), j["y"].get<int>(), j["w"].get<int>(), j["h"].get<int>()};
    return true;
}

// Matches the exact lower-case spelling; on an unknown word `d` keeps its old value.
bool ParseDirection(const std::string& s, TagDirection& d) {
    if (s == "forward") d = TagDirection::Forward;
    else if (s == "reverse") d = TagDirection::Reverse;
    else if (s == "pingpong") d = TagDirection::PingPong;
    else if (s == "pingpong_reverse") d = TagDirection::PingPongReverse;
    else return false;
    return true;
}

} // namespace

std::shared_ptr<SpriteSheet> SpriteSheet::Parse(const std::string& jsonText, const std::string& file,
                                                const std::string& imageDir, std::string& error) {
    std::shared_ptr<SpriteSheet> sheet(new SpriteSheet());
    if (!sheet->Read(jsonText, file, error)) return nullptr;
    // Read has to come first, since the image's name is known only from the JSON. It is taken
    // relative to `imageDir`.
    std::filesystem::path image = std::filesystem::path(imageDir) / sheet->image_;
    std::error_code ec;
    // With the error_code overload a file system error counts as "not found" instead of throwing.
    if (!std::filesystem::is_regular_file(image, ec)) {
        error = file + ": image \"" + image.lexically_normal().string() + "\" not found";
        return nullptr;
    }
    std::string why;
    auto tex = Texture::LoadFile(image.string(), why);
    if (!tex) {
        error = file + ": " + why;
        return nullptr;
    }
    if (!sheet->Finish(std::move(tex), file, error)) return nullptr;
    return sheet;
}

// For an image already in memory: meta.image must still be present in the JSON, but no file is
// opened.
std::shared_ptr<SpriteSheet> SpriteSheet::Parse(const std::string& jsonText, const std::string& file,
                                                std::shared_ptr<Texture> image, std::string& error) {
    std::shared_ptr<SpriteSheet> sheet(new SpriteSheet());
    if (!sheet->Read(jsonText, file, error)) return nullptr;
    if (!image) {
        error = file + ": no image given for \"" + sheet->image_ + "\"";
        return nullptr;
    }
    if (!sheet->Finish(std::move(image), file, error)) return nullptr;
    return sheet;
}

// Fills the members as it goes, so after a false return the sheet is partly filled and must be
// dropped. Frames are read before tags because tag ranges are checked against the number of
// frames.
bool SpriteSheet::Read(const std::string& jsonText, const std::string& file, std::string& error) {
    Json doc;
    if (!ParseJsonText(jsonText, file, doc, error)) return false;
    auto fail = [&](const std::string& what) {
        error = file + ": " + what;
        return false;
    };
    if (!doc.is_object()) return fail("expected an object with \"frames\" and \"meta\"");
    if (!doc.contains("frames") || !doc["frames"].is_array())
        return fail("\"frames\" must be an array (export the sheet in the array form)");
    if (!doc.contains("meta") || !doc["meta"].is_object()) return fail("missing \"meta\"");
    const Json& meta = doc["meta"];
    if (!meta.contains("image") || !meta["image"].is_string() || meta["image"].get<std::string>().empty())
        return fail("meta.image must name the sheet's image");
    image_ = meta["image"].get<std::string>();
    if (meta.contains("size")) {
        const Json& sz = meta["size"];
        // A missing member reads as null, which is not a number, so one test covers both absent
        // and mistyped values.
        if (!sz.is_object() || !sz.value("w", Json()).is_number() || !sz.value("h", Json()).is_number())
            return fail("meta.size must be {\"w\": .., \"h\": ..}");
        sheetW_ = sz["w"].get<int>();
        sheetH_ = sz["h"].get<int>();
    }

    const Json& frames = doc["frames"];
    for (size_t i = 0; i < frames.size(); ++i) {
        const Json& f = frames[i];
        std::string where = "frame " + std::to_string(i);
        if (!f.is_object()) return fail(where + " is not an object");
        SheetFrame fr;
        // A frame without a filename, or with one that is not a string, is named by its index, so
        // the fourth becomes "3" and can still be looked up.
        fr.filename = f.value("filename", Json(std::to_string(i))).is_string()
                          ? f.value("filename", std::to_string(i))
                          : std::to_string(i);
        if (!f.contains("frame") || !ReadRect(f["frame"], fr.rect))
            return fail(where + " (\"" + fr.filename + "\"): \"frame\" must be {\"x\",\"y\",\"w\",\"h\"}");
        // Only the lower limits can be checked here; Finish compares the far edges with the image.
        // Positive sizes also keep its pivot division away from zero.
        if (fr.rect.w <= 0 || fr.rect.h <= 0 || fr.rect.x < 0 || fr.rect.y < 0)
            return fail(where + " (\"" + fr.filename + "\"): empty or negative rectangle");
        if (f.contains("duration")) {
            if (!f["duration"].is_number() || f["duration"].get<double>() < 0)
                return fail(where + " (\"" + fr.filename + "\"): duration must be milliseconds >= 0");
            fr.durationMs = f["duration"].get<int>();
        }
        frames_.push_back(std::move(fr));
    }

    if (meta.contains("frameTags")) {
        const Json& tags = meta["frameTags"];
        if (!tags.is_array()) return fail("meta.frameTags must be an array");
        for (size_t i = 0; i < tags.size(); ++i) {
            const Json& t = tags[i];
            std::string where = "frame tag " + std::to_string(i);
            if (!t.is_object() || !t.value("name", Json()).is_string())
                return fail(where + " needs a \"name\"");
            SheetTag tag;
            tag.name = t["name"].get<std::string>();
            where += " (\"" + tag.name + "\")";
            if (!t.value("from", Json()).is_number_integer() || !t.value("to", Json()).is_number_integer())
                return fail(where + " needs integer \"from\" and \"to\"");
            tag.from = t["from"].get<int>();
            tag.to = t["to"].get<int>();
            // Both ends are inclusive: with 6 frames, 2..5 passes and 2..6 fails. Finish indexes
            // frames_ with these values unchecked, so it relies on this test. A sheet without
            // frames can have no tags.
            if (tag.from < 0 || tag.to < tag.from || tag.to >= int(frames_.size()))
                return fail(where + ": frames " + std::to_string(tag.from) + ".." + std::to_string(tag.to) +
                            " outside the " + std::to_string(frames_.size()) + " frames");
            // No direction means forward; one that is not a string becomes "", which
            // ParseDirection rejects.
            std::string dir = t.value("direction", Json("forward")).is_string() ? t.value("direction", "forward")
                                                                                : "";
            if (!ParseDirection(dir, tag.direction))
                return fail(where + ": unknown direction \"" + dir +
                            "\" (forward, reverse, pingpong, pingpong_reverse)");
            tags_.push_back(std::move(tag));
        }
    }

    if (meta.contains("pivot")) {
        const Json& p = meta["pivot"];
        if (!p.is_object() || !p.value("x", Json()).is_number() || !p.value("y", Json()).is_number())
            return fail("meta.pivot must be {\"x\": .., \"y\": ..} in pixels");
        hasPivot_ = true;
        pivotX_ = p["x"].get<float>();
        pivotY_ = p["y"].get<float>();
    }
    if (meta.contains("pixelsPerUnit")) {
        if (!meta["pixelsPerUnit"].is_number() || meta["pixelsPerUnit"].get<float>() <= 0)
            return fail("meta.pixelsPerUnit must be a number above 0");
        pixelsPerUnit_ = meta["pixelsPerUnit"].get<float>();
    }
    if (meta.contains("slices")) {
        const Json& slices = meta["slices"];
        if (!slices.is_array()) return fail("meta.slices must be an array");
        for (const Json& s : slices) {
            // A slice without a list of keys is passed over, while a key that has a "center" but a
            // malformed rectangle fails the whole sheet.
            if (!s.is_object() || !s.contains("keys") || !s["keys"].is_array()) continue;
            for (const Json& k : s["keys"]) {
                SliceKey key;
                if (!k.is_object() || !k.contains("center")) continue;  // plain slices carry no 9-slice
                key.fromFrame = k.value("frame", Json(0)).is_number() ? k.value("frame", 0) : 0;
                if (!ReadRect(k.value("bounds", Json()), key.bounds) || !ReadRect(k["center"], key.center))
                    return fail("slice \"" + s.value("name", std::string()) +
                                "\": bounds and center must be {\"x\",\"y\",\"w\",\"h\"}");
                slices_.push_back(key);
            }
            // The test is on collected keys, so slices that gave none do not end the search. All
            // keys of the winning slice are kept, as its borders may change from frame to frame.
            if (!slices_.empty()) break;  // the first 9-slice wins
        }
    }
    return true;
}

// Expects a successful Read and a non-null image. The sprites are made before the tag lists, which
// share them.
bool SpriteSheet::Finish(std::shared_ptr<Texture> image, const std::string& file, std::string& error) {
    texture_ = std::move(image);
    for (size_t i = 0; i < frames_.size(); ++i) {
        SheetFrame& f = frames_[i];
        // The limit is the actual image, not meta.size. A frame may touch the edge: x 48 with w 16
        // fits a width of 64.
        if (f.rect.x + f.rect.w > texture_->width() || f.rect.y + f.rect.h > texture_->height()) {
            error = file + ": frame " + std::to_string(i) + " (\"" + f.filename + "\") lies outside the " +
                    std::to_string(texture_->width()) + "x" + std::to_string(texture_->height()) + " image";
            return false;
        }
        auto s = std::make_shared<Sprite>();
        s->texture = texture_;
        s->rect = f.rect;
        s->pixelsPerUnit = pixelsPerUnit_;
        // The file's pivot is pixels from the top-left; ours is a fraction from the bottom-left.
        if (hasPivot_) s->pivot = {pivotX_ / float(f.rect.w), 1.f - pivotY_ / float(f.rect.h)};
        // The last key in file order that starts at or before this frame wins. With keys at 0 and
        // 4, frames 0 to 3 use the first and later ones the second; a frame before every key gets
        // no border.
        const SliceKey* key = nullptr;
        for (const SliceKey& k : slices_)
            if (k.fromFrame <= int(i)) key = &k;
        if (key) {
            // Each border is the gap between bounds and center on that side. Bounds {0,0,16,16}
            // with center {3,4,8,10} give left 3, top 4, right 16 - 11 = 5 and bottom 16 - 14 = 2.
            s->border.left = key->center.x - key->bounds.x;
            s->border.top = key->center.y - key->bounds.y;
            s->border.right = (key->bounds.x + key->bounds.w) - (key->center.x + key->center.w);
            s->border.bottom = (key->bounds.y + key->bounds.h) - (key->center.y + key->center.h);
        }
        f.sprite = std::move(s);
    }
    tagFrames_.clear();
    tagDurations_.clear();
    // Writes out one full cycle of each tag, so playback can step through the list without knowing
    // the direction.
    for (const SheetTag& t : tags_) {
        std::vector<int> order;
        switch (t.direction) {
        case TagDirection::Forward:
            for (int i = t.from; i <= t.to; ++i) order.push_back(i);
            break;
        case TagDirection::Reverse:
            for (int i = t.to; i >= t.from; --i) order.push_back(i);
            break;
        case TagDirection::PingPong:
            for (int i = t.from; i <= t.to; ++i) order.push_back(i);
            // The way back leaves out both ends, so a looped cycle doesn't show them twice in a
            // row: 2..5 gives 2 3 4 5 4 3. A single-frame tag adds nothing here.
            for (int i = t.to - 1; i > t.from; --i) order.push_back(i);
            break;
        case TagDirection::PingPongReverse:
            for (int i = t.to; i >= t.from; --i) order.push_back(i);
            // The mirror case: 2..5 gives 5 4 3 2 3 4.
            for (int i = t.from + 1; i < t.to; ++i) order.push_back(i);
            break;
        }
        std::vector<TagFrame> frames;
        float total = 0;
        for (int i : order) {
            const SheetFrame& f = frames_[size_t(i)];
            frames.push_back({i, f.sprite, f.duration()});
            // Sums over the cycle, not the range, so the inner frames of a ping-pong count twice:
            // 0..2 plays 0 1 2 1, four durations.
            total += f.duration();
        }
        tagFrames_.push_back(std::move(frames));
        tagDurations_.push_back(total);
    }
    return true;
}

// The first of several tags with one name wins. The pointer leads into tags_, and TagFrames and
// TagDuration turn it back into an index.
const SheetTag* SpriteSheet::FindTag(const std::string& name) const {
    for (const SheetTag& t : tags_)
        if (t.name == name) return &t;
    return nullptr;
}

// Exact match, first one wins; -1 when there is none.
int SpriteSheet::FindFrame(const std::string& filename) const {
    for (size_t i = 0; i < frames_.size(); ++i)
        if (frames_[i].filename == filename) return int(i);
    return -1;
}

std::shared_ptr<Sprite> SpriteSheet::FrameSprite(int index) const {
    if (index < 0 || index >= int(frames_.size())) return nullptr;
    return frames_[size_t(index)].sprite;
}

const std::vector<TagFrame>& SpriteSheet::TagFrames(const std::string& name) const {
    // Static, so that the reference returned for an unknown tag stays valid after the call.
    static const std::vector<TagFrame> none;
    const SheetTag* t = FindTag(name);
    // The tag's position in tags_ is also its position in tagFrames_, because Finish adds one list
    // per tag in the same order.
    return t ? tagFrames_[size_t(t - tags_.data())] : none;
}

float SpriteSheet::TagDuration(const std::string& name) const {
    const SheetTag* t = FindTag(name);
    return t ? tagDurations_[size_t(t - tags_.data())] : 0.f;
}

// Tries the fragment as a tag (its `from` frame), then as "tag:number", then as a frame's
// filename. The whole text goes first, so a tag whose own name contains a colon is still found.
std::shared_ptr<Sprite> SpriteSheet::FindSprite(const std::string& fragment, std::string& error) const {
    if (const SheetTag* t = FindTag(fragment)) return FrameSprite(t->from);
    // Splitting at the last colon lets "a:b:2" mean number 2 of tag "a:b".
    size_t colon = fragment.rfind(':');
    if (colon != std::string::npos) {
        const SheetTag* t = FindTag(fragment.substr(0, colon));
        std::string num = fragment.substr(colon + 1);
        // At most five digits, so stoi cannot overflow; signs and spaces are refused.
        bool digits = !num.empty() && num.size() < 6 && num.find_first_not_of("0123456789") == std::string::npos;
        if (t && digits) {
            int i = std::stoi(num);
            // The number counts from 0 in sheet order, whatever the tag's direction: "walk:2" with
            // `from` 4 is frame 6.
            if (i < t->FrameCount()) return FrameSprite(t->from + i);
            error = "tag \"" + t->name + "\" has " + std::to_string(t->FrameCount()) + " frames, no frame " + num;
            return nullptr;
        }
    }
    // An unknown tag or a suffix that isn't a number ends up here, since a filename may contain a
    // colon too. A known tag with too high a number has already failed above.
    int frame = FindFrame(fragment);
    if (frame >= 0) return FrameSprite(frame);
    std::string names;
    for (const SheetTag& t : tags_) names += (names.empty() ? "" : ", ") + t.name;
    error = "no tag or frame \"" + fragment + "\" (tags: " + (names.empty() ? "none" : names) + ")";
    return nullptr;
}

} // namespace ct
