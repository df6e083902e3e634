/*
 * Turns a line-based text description of pixel art into an ArtSheet with its palette, parts and
 * animations. ParseLines sends each line to GridRow, FrameOps or Statement, and calls itself
 * through Statement for included files, which write into the same sheet. Pixel rows gather in
 * grid_ until FlushGrid paints them into the open part or frame, and EndBody then stores or checks
 * that body. Finish fills in the default pivot and makes the checks that need the whole sheet.
 * here_ follows the line being read so that Fail can name it; every error leaves as a thrown
 * ArtError.
 */
#include "ArtParser.h"

#include "ArtError.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The main file is depth 0 and a file at depth 8 may not pull in another, which also ends a cycle
// of includes.
constexpr int kMaxIncludeDepth = 8;
constexpr int kMaxFrameSide = 1024;

// Keep this list in step with the branches of FrameOps. A word missing here would be read as a
// pixel row when it stands alone, and as an unknown statement otherwise.
bool IsOp(const std::string& word)
{
    static const char* const ops[] = {"like", "mirror", "flip", "shift", "rotate", "recolor",
                                      "fill", "draw", "patch", "erase"};
    for (const char* op : ops)
        if (word == op)
            return true;
    return false;
}

// These words win over pixel rows: a row whose palette characters happen to spell "nine" is read
// as the statement.
bool IsStatement(const std::string& word)
{
    static const char* const words[] = {"palette", "include", "color", "size", "pivot", "nine",
                                        "part", "anim", "frame"};
    for (const char* w : words)
        if (word == w)
            return true;
    return false;
}

// Drops a comment: a line whose first visible character is '#', or " # ..." after a statement.
std::string StripComment(const std::string& line)
{
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#')
        return "";
    for (size_t i = start; i < line.size(); ++i) {
        // The cast is needed because isspace is undefined for negative char values, which UTF-8
        // bytes can be.
        bool afterSpace = i > 0 && std::isspace(static_cast<unsigned char>(line[i - 1])) != 0;
        bool beforeSpace = i + 1 == line.size() || std::isspace(static_cast<unsigned char>(line[i + 1]));
        // A '#' counts only with a blank before it and a blank or the line's end after it. In
        // "color r #ff0000 # red" the colour value stays and "# red" goes.
        if (line[i] == '#' && afterSpace && beforeSpace)
            return line.substr(0, i);
    }
    return line;
}

std::vector<std::string> Split(const std::string& line)
{
    std::vector<std::string> tokens;
    std::istringstream in(line);
    std::string t;
    while (in >> t)
        tokens.push_back(t);
    return tokens;
}

} // namespace

ArtSheet ArtParser::ParseFile(const fs::path& path)
{
    Reset(path);
    std::string text = ReadFile(path);
    ParseLines(text, path, 0);
    Finish();
    // Only the sheet is moved out; dependencies_ stays in the parser until the next Reset.
    return std::move(sheet_);
}

// The path is not opened here. It names the sheet, appears in errors and is where the search for
// included files starts.
ArtSheet ArtParser::ParseText(const std::string& text, const fs::path& path)
{
    Reset(path);
    ParseLines(text, path, 0);
    Finish();
    return std::move(sheet_);
}

void ArtParser::Reset(const fs::path& path)
{
    *this = ArtParser();
    sheet_.name = path.stem().string();
    // The main file must stay first in the list, as Finish takes its name from front().
    dependencies_.push_back(path);
    here_ = {path.string(), 0};
}

std::string ArtParser::ReadFile(const fs::path& path) const
{
    // Binary mode leaves line endings as they are, so the loops over lines strip a trailing '\r'
    // themselves.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        FailAt({path.string(), 0}, "cannot read the file");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void ArtParser::ParseLines(const std::string& text, const fs::path& path, int depth)
{
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        here_ = {path.string(), number};
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> tokens = Split(StripComment(line));
        if (tokens.empty())
            continue;
        // A single word that is neither a statement nor an operation is taken as pixels, so a
        // misspelt lone keyword ends up in GridRow.
        if (tokens.size() == 1 && !IsStatement(tokens[0]) && !IsOp(tokens[0])) {
            GridRow(tokens[0]);
            continue;
        }
        // Rows gathered so far are painted before this line takes effect. With rows followed by
        // "mirror", the rows are mirrored too; flushing later would paint them unmirrored.
        FlushGrid();
        if (IsOp(tokens[0])) {
            if (body_ != Body::Frame)
                Fail("'" + tokens[0] + "' belongs inside a frame");
            FrameOps(tokens, 0);
            continue;
        }
        if (!IsStatement(tokens[0]))
            Fail("unknown statement '" + tokens[0] + "'");
        Statement(tokens, path, depth);
    }
    FlushGrid();
    here_ = {path.string(), number};
    // The end of a file closes its open part or frame, so an included file cannot leave one open
    // for the file that includes it.
    EndBody();
}

void ArtParser::Statement(const std::vector<std::string>& t, const fs::path& file, int depth)
{
    const std::string& word = t[0];
    auto want = [&](size_t min, size_t max, const char* usage) {
        if (t.size() < min || t.size() > max)
            Fail(std::string("expected '") + usage + "'");
    };

    if (word == "frame") {
        // The previous frame has to be stored first, because frame_ is overwritten below.
        EndBody();
        if (animationSources_.empty())
            Fail("'frame' before any 'anim'");
        if (sheet_.frameWidth == 0)
            Fail("'frame' before 'size'");
        body_ = Body::Frame;
        frame_ = Canvas(sheet_.frameWidth, sheet_.frameHeight);
        // Zero stands for no duration given; EndFrame then takes the animation's default.
        frameDuration_ = 0;
        patchPending_ = false;
        size_t next = 1;
        // A second word that is not an operation must be the duration. "frame 120 mirror" runs
        // operations from index 2, "frame mirror" from index 1.
        if (t.size() > 1 && !IsOp(t[1])) {
            frameDuration_ = Int(t[1], "frame duration (ms)");
            if (frameDuration_ < 1 || frameDuration_ > 65535)
                Fail("frame duration must be 1..65535 ms");
            next = 2;
        }
        FrameOps(t, next);
        return;
    }

    // Every statement from here on ends the open part or frame, so even a "color" line between
    // pixel rows closes the frame.
    EndBody();
    if (word == "palette" || word == "include") {
        want(2, 2, word == "palette" ? "palette FILE" : "include FILE");
        if (depth >= kMaxIncludeDepth)
            Fail("files include each other too deeply (a cycle?)");
        fs::path target = Resolve(t[1], file);
        // The target is listed before it is read, so it is recorded even if reading or parsing it
        // throws.
        dependencies_.push_back(target);
        Source back = here_;
        if (word == "palette") {
            LoadPalette(target);
        } else {
            std::string text = ReadFile(target);
            ParseLines(text, target, depth + 1);
        }
        // Reading the other file moved here_ into it; errors must name this file again.
        here_ = back;
    } else if (word == "color") {
        want(3, 3, "color CHAR #RRGGBB[AA] | color CHAR OTHERCHAR");
        if (t[1].size() != 1 || !Palette::IsUsableChar(t[1][0]))
            Fail("'" + t[1] + "' cannot be a palette character (one printable character, not . _ #)");
        DefineColour(t[1][0], t[2]);
    } else if (word == "size") {
        want(3, 3, "size WIDTH HEIGHT");
        int w = Int(t[1], "width"), h = Int(t[2], "height");
        if (w < 1 || h < 1 || w > kMaxFrameSide || h > kMaxFrameSide)
            Fail("frame size must be 1..1024 pixels each way");
        // EndBody above has already stored the last frame, so it is counted. Repeating the same
        // size is allowed, and a different one only while no frame is stored.
        if (sheet_.FrameCount() > 0 && (w != sheet_.frameWidth || h != sheet_.frameHeight))
            Fail("'size' changes after frames were drawn");
        sheet_.frameWidth = w;
        sheet_.frameHeight = h;
    } else if (word == "pivot") {
        want(3, 3, "pivot X Y");
        sheet_.pivotX = Int(t[1], "pivot x");
        sheet_.pivotY = Int(t[2], "pivot y");
        // Any whole number is a valid pivot, including 0, so a separate flag tells Finish whether
        // one was given.
        pivotSet_ = true;
    } else if (word == "nine") {
        want(5, 5, "nine LEFT TOP RIGHT BOTTOM");
        NineSlice n{Int(t[1], "left"), Int(t[2], "top"), Int(t[3], "right"), Int(t[4], "bottom")};
        if (n.left < 0 || n.top < 0 || n.right < 0 || n.bottom < 0)
            Fail("9-slice borders cannot be negative");
        // Whether the borders fit is left to Finish, since "size" may still follow.
        sheet_.nine = n;
    } else if (word == "part") {
        want(2, 2, "part NAME");
        partName_ = Name(t[1], "part name");
        if (sheet_.parts.count(partName_))
            Fail("part '" + partName_ + "' is defined twice");
        // Kept so that EndPart can point at the "part" line when no rows follow it.
        partSource_ = here_;
        body_ = Body::Part;
    } else if (word == "anim") {
        want(3, 5, "anim NAME MS [forward|reverse|pingpong] [still]");
        ArtAnimation a;
        a.name = Name(t[1], "animation name");
        for (const ArtAnimation& other : sheet_.animations)
            if (other.name == a.name)
                Fail("animation '" + a.name + "' is defined twice");
        int ms = Int(t[2], "frame duration (ms)");
        if (ms < 1 || ms > 65535)
            Fail("frame duration must be 1..65535 ms");
        a.defaultDurationMs = ms;
        // The options may come in any order, and if several directions are given the last one
        // holds.
        for (size_t i = 3; i < t.size(); ++i) {
            if (t[i] == "forward" || t[i] == "reverse" || t[i] == "pingpong")
                a.direction = t[i];
            else if (t[i] == "still")
                a.still = true;
            else
                Fail("unknown animation option '" + t[i] + "'");
        }
        sheet_.animations.push_back(a);
        // animations and animationSources_ grow together; Finish pairs them by index to locate its
        // errors.
        animationSources_.push_back(here_);
    }
}

// Runs the operations in t from index i, left to right, each on the result of the one before.
// Several fit on one line, as in "frame like walk 0 mirror shift 1 0". Each branch must move i
// past its own arguments, or the loop would read them as operations or never end.
void ArtParser::FrameOps(const std::vector<std::string>& t, size_t i)
{
    auto need = [&](size_t n, const char* usage) {
        // n arguments must follow index i: "shift 2" has size 2, and 0 + 2 >= 2 fails.
        if (i + n >= t.size())
            Fail(std::string("expected '") + usage + "'");
    };
    while (i < t.size()) {
        const std::string& op = t[i];
        if (op == "like") {
            need(2, "like ANIM INDEX");
            const std::string& tag = t[i + 1];
            int index = Int(t[i + 2], "frame index");
            const ArtAnimation* source = nullptr;
            for (const ArtAnimation& a : sheet_.animations)
                if (a.name == tag)
                    source = &a;
            if (!source)
                Fail("no animation '" + tag + "' before this frame");
            // Only stored frames can be copied. The frame being built joins its animation in
            // EndFrame, so it cannot refer to itself; with three frames stored, 0 to 2 are valid.
            if (index < 0 || index >= static_cast<int>(source->frames.size()))
                Fail("animation '" + tag + "' has no frame " + t[i + 2] + " yet (it has " +
                     std::to_string(source->frames.size()) + ", counted from 0)");
            // This replaces the whole canvas, so anything drawn earlier in this frame is lost.
            frame_ = source->frames[index].pixels;
            i += 3;
        } else if (op == "mirror") {
            frame_ = frame_.Mirrored();
            i += 1;
        } else if (op == "flip") {
            frame_ = frame_.Flipped();
            i += 1;
        } else if (op == "shift") {
            need(2, "shift DX DY");
            frame_ = frame_.Shifted(Int(t[i + 1], "dx"), Int(t[i + 2], "dy"));
            i += 3;
        } else if (op == "rotate") {
            need(1, "rotate 90|180|270");
            int degrees = Int(t[i + 1], "angle");
            if (degrees % 90 != 0)
                Fail("rotate takes a multiple of 90 degrees");
            // A quarter turn swaps width and height, and frames must keep the sheet's size.
            // Comparing with 0 also covers -90, where the remainder is -1.
            if ((degrees / 90) % 2 != 0 && frame_.Width() != frame_.Height())
                Fail("a quarter turn needs a square frame");
            frame_ = frame_.Rotated(degrees / 90);
            i += 2;
        } else if (op == "recolor") {
            need(1, "recolor FROMTO (two characters)");
            const std::string& pair = t[i + 1];
            if (pair.size() != 2)
                Fail("recolor takes two characters, old then new, e.g. 'recolor rb'");
            // Only the new character is checked, and it may also be the transparent one; the old
            // one is passed on unchecked.
            if (!sheet_.palette.Has(pair[1]) && pair[1] != Canvas::kTransparent)
                Fail(std::string("'") + pair[1] + "' is not in the palette");
            frame_.Replace(pair[0], pair[1]);
            i += 2;
        } else if (op == "fill") {
            need(1, "fill CHAR");
            if (t[i + 1].size() != 1 || !sheet_.palette.Has(t[i + 1][0]))
                Fail("'" + t[i + 1] + "' is not in the palette");
            frame_.FillOpaque(t[i + 1][0]);
            i += 2;
        } else if (op == "draw") {
            need(3, "draw PART X Y [mirrored] [flipped]");
            auto found = sheet_.parts.find(t[i + 1]);
            if (found == sheet_.parts.end())
                Fail("no part '" + t[i + 1] + "' before this frame");
            // A copy, so that mirroring or flipping it leaves the stored part as it was for later
            // draws.
            Canvas part = found->second;
            int x = Int(t[i + 2], "x"), y = Int(t[i + 3], "y");
            i += 4;
            // The words apply in the order written, and the loop stops at the next operation, so
            // "mirrored" turns the part while a following "mirror" turns the whole frame.
            for (; i < t.size() && (t[i] == "mirrored" || t[i] == "flipped"); ++i)
                part = t[i] == "mirrored" ? part.Mirrored() : part.Flipped();
            frame_.Composite(part, x, y);
        } else if (op == "patch") {
            need(2, "patch X Y");
            patchX_ = Int(t[i + 1], "x");
            patchY_ = Int(t[i + 2], "y");
            // Only the place is noted here, as the rows come on the lines below. Operations later
            // on this same line therefore run before the patch is painted.
            patchPending_ = true;
            i += 3;
        } else if (op == "erase") {
            need(4, "erase X Y W H");
            frame_.Erase(Int(t[i + 1], "x"), Int(t[i + 2], "y"), Int(t[i + 3], "width"),
                         Int(t[i + 4], "height"));
            i += 5;
        } else {
            Fail("unknown frame operation '" + op + "'");
        }
    }
}

void ArtParser::GridRow(const std::string& row)
{
    if (body_ == Body::None)
        Fail("pixel row outside a part or frame (or an unknown statement '" + row + "')");
    // Characters are checked as each row is read, while here_ still points at it, and the column
    // in the message counts from 1. The palette must therefore be defined before the rows that use
    // it.
    for (size_t x = 0; x < row.size(); ++x) {
        char c = row[x];
        if (c != Canvas::kTransparent && c != Canvas::kClear && !sheet_.palette.Has(c))
            Fail("column " + std::to_string(x + 1) + ": '" + std::string(1, c) + "' is not in the palette");
    }
    // The first row fixes the block's width and the position that FlushGrid reports for the whole
    // block.
    if (grid_.rows.empty())
        grid_.where = here_;
    else if (row.size() != grid_.rows.front().size())
        Fail("row is " + std::to_string(row.size()) + " pixels wide, the rows above are " +
             std::to_string(grid_.rows.front().size()));
    grid_.rows.push_back(row);
}

void ArtParser::FlushGrid()
{
    if (grid_.rows.empty())
        return;
    // The rows are taken out and grid_ emptied before painting, so a second call finds nothing to
    // do.
    GridBlock block = std::move(grid_);
    grid_ = {};
    int w = static_cast<int>(block.rows.front().size());
    int h = static_cast<int>(block.rows.size());
    Canvas pixels(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels.Set(x, y, block.rows[y][x]);

    if (body_ == Body::Part) {
        if (sheet_.parts.count(partName_))
            FailAt(block.where, "part '" + partName_ + "' has a second block of rows");
        sheet_.parts[partName_] = pixels;
        return;
    }
    if (patchPending_) {
        // The block must lie wholly inside the frame: 4 pixels wide in a 16-pixel frame, x may be
        // 12 but not 13. The error uses block.where because here_ has usually moved on to the line
        // after the rows.
        if (patchX_ < 0 || patchY_ < 0 || patchX_ + w > frame_.Width() || patchY_ + h > frame_.Height())
            FailAt(block.where, "patch of " + std::to_string(w) + "x" + std::to_string(h) + " at " +
                                    std::to_string(patchX_) + "," + std::to_string(patchY_) +
                                    " does not fit the frame");
        frame_.Composite(pixels, patchX_, patchY_);
        // A patch position serves one block of rows; the next block needs its own "patch" or must
        // be full size.
        patchPending_ = false;
        return;
    }
    if (w != frame_.Width() || h != frame_.Height())
        FailAt(block.where, "frame grid is " + std::to_string(w) + "x" + std::to_string(h) +
                                ", the sheet's frames are " + std::to_string(frame_.Width()) + "x" +
                                std::to_string(frame_.Height()) + " (use 'patch X Y' for a smaller block)");
    frame_.Composite(pixels, 0, 0);
}

void ArtParser::EndFrame()
{
    if (patchPending_)
        Fail("'patch' without rows under it");
    // This has to wait until all drawing is done and come before the frame is stored, so that
    // "like" and the comparison in Finish see the final pixels.
    frame_.ResolveClear();
    // The open frame belongs to the latest animation, because an "anim" statement closes the frame
    // before it adds a new one.
    ArtAnimation& anim = sheet_.animations.back();
    // Under "anim walk 100", a plain "frame" lasts 100 ms and "frame 80" lasts 80.
    anim.frames.push_back({frame_, frameDuration_ > 0 ? frameDuration_ : anim.defaultDurationMs});
}

void ArtParser::EndPart()
{
    // FlushGrid creates the entry when it paints the rows, so a missing entry means there were
    // none.
    if (!sheet_.parts.count(partName_))
        FailAt(partSource_, "part '" + partName_ + "' has no rows");
}

void ArtParser::EndBody()
{
    // The last rows must be painted first: EndFrame stores the result and EndPart looks for it.
    // Once body_ is None, calling this again does nothing.
    FlushGrid();
    if (body_ == Body::Frame)
        EndFrame();
    else if (body_ == Body::Part)
        EndPart();
    body_ = Body::None;
}

void ArtParser::Finish()
{
    const std::string& file = dependencies_.front().string();
    if (sheet_.frameWidth == 0)
        FailAt({file, 0}, "no 'size' given");
    if (sheet_.animations.empty())
        FailAt({file, 0}, "no animations");
    if (!pivotSet_) {
        // The default pivot is the middle of the bottom edge: a 32 x 48 frame gets (16, 48), one
        // row below the last pixel row.
        sheet_.pivotX = sheet_.frameWidth / 2;
        sheet_.pivotY = sheet_.frameHeight;
    }
    if (sheet_.nine) {
        const NineSlice& n = *sheet_.nine;
        // At least one pixel must remain between the borders: at width 16, 8 + 7 passes and 8 + 8
        // fails.
        if (n.left + n.right >= sheet_.frameWidth || n.top + n.bottom >= sheet_.frameHeight)
            FailAt({file, 0}, "9-slice borders leave no centre");
    }
    for (size_t i = 0; i < sheet_.animations.size(); ++i) {
        const ArtAnimation& a = sheet_.animations[i];
        const Source& where = animationSources_[i];
        if (a.frames.empty())
            FailAt(where, "animation '" + a.name + "' has no frames");
        bool drawn = false;
        for (const ArtFrame& f : a.frames)
            drawn = drawn || !f.pixels.IsEmpty();
        if (!drawn)
            FailAt(where, "animation '" + a.name + "' has only empty frames");
        // "still" lifts only the demand for movement; the animation must have passed the checks
        // for missing and empty frames.
        if (a.still)
            continue;
        bool moves = false;
        // Comparing with the first frame is enough, since frames all equal to it are equal to each
        // other. A single frame never differs, so it needs "still".
        for (const ArtFrame& f : a.frames)
            moves = moves || !(f.pixels == a.frames.front().pixels);
        if (!moves)
            FailAt(where, "animation '" + a.name + "' does not move (" + std::to_string(a.frames.size()) +
                              " identical frame(s)); draw more frames or mark it 'still'");
    }
}

void ArtParser::LoadPalette(const fs::path& path)
{
    std::string text = ReadFile(path);
    std::istringstream in(text);
    std::string line;
    int number = 0;
    // Holds the characters of this file alone, so one that was already defined by an earlier
    // palette or "color" line is not reported as a duplicate.
    Palette seen;
    while (std::getline(in, line)) {
        ++number;
        here_ = {path.string(), number};
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> t = Split(StripComment(line));
        if (t.empty())
            continue;
        // CHAR VALUE [label words]
        if (t.size() < 2 || t[0].size() != 1 || !Palette::IsUsableChar(t[0][0]))
            Fail("expected 'CHAR #RRGGBB[AA] [label]' (CHAR: one printable character, not . _ #)");
        if (seen.Has(t[0][0]))
            Fail("'" + t[0] + "' is defined twice in this palette");
        // The colour stored here is a placeholder, since only the presence of the character is
        // looked up.
        seen.Define(t[0][0], Rgba{});
        DefineColour(t[0][0], t[1]);
    }
}

void ArtParser::DefineColour(char c, const std::string& value)
{
    if (auto colour = Palette::ParseColour(value)) {
        sheet_.palette.Define(c, *colour);
        return;
    }
    // A character can borrow the colour of another one, which must already be defined, so the
    // order of lines matters.
    if (value.size() == 1 && sheet_.palette.Has(value[0])) {
        sheet_.palette.Define(c, sheet_.palette.Colour(value[0]));
        return;
    }
    Fail("'" + value + "' is neither #RRGGBB, #RRGGBBAA nor a palette character defined above");
}

fs::path ArtParser::Resolve(const std::string& name, const fs::path& from) const
{
    fs::path wanted(name);
    // An absolute path must exist as given; no folders are searched for it.
    if (wanted.is_absolute()) {
        if (!fs::exists(wanted))
            Fail("'" + name + "' does not exist");
        return wanted;
    }
    // Next to the including file, else in the nearest folder above it: a group's sheets find
    // the family palette at assets/art/ without counting '../'.
    fs::path dir = fs::absolute(from).parent_path();
    while (true) {
        fs::path candidate = dir / wanted;
        if (fs::exists(candidate))
            return candidate.lexically_normal();
        // At the root a folder is its own parent, which ends the climb. Starting from an absolute
        // path lets the search go above the folder a relative path begins in.
        if (dir == dir.parent_path())
            break;
        dir = dir.parent_path();
    }
    // Fail throws, so the function needs no return after it.
    Fail("'" + name + "' not found next to " + from.filename().string() + " or in a folder above it");
}

int ArtParser::Int(const std::string& token, const char* what) const
{
    size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(token, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // stoi stops at the first character it cannot use: "12px" uses 2 of 4 and is refused, while
    // "-3" uses both and passes. A number too large for int throws, leaves used at 0 and gives the
    // same message.
    if (used == 0 || used != token.size())
        Fail(std::string(what) + ": '" + token + "' is not a whole number");
    return value;
}

std::string ArtParser::Name(const std::string& token, const char* what) const
{
    for (char c : token)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-')
            Fail(std::string(what) + " '" + token + "' may hold only letters, digits, '_' and '-'");
    return token;
}

void ArtParser::Fail(const std::string& message) const
{
    throw ArtError(here_.file, here_.line, message);
}

void ArtParser::FailAt(const Source& where, const std::string& message) const
{
    throw ArtError(where.file, where.line, message);
}
