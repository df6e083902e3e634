// WAV files into clips: formats, malformed files, the asset loader, scene fields.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "AudioTestKit.h"
#include "platform/audio/WavReader.h"
#include "platform/audio/WavWriter.h"
#include "platform/core/RuntimeContext.h"

namespace ct {
namespace {

using namespace audiotest;

// Builds WAV bytes by hand, so the reader is checked against the format, not against our writer.
std::string Le(uint32_t v, int bytes) {
    // Lowest byte first, as WAV stores numbers. Le(1234, 2) gives the bytes D2 04, and Le(0xff9c,
    // 2) gives 9C FF, which reads back as -100 in signed 16 bits.
    std::string s;
    for (int i = 0; i < bytes; ++i) s.push_back(char((v >> (8 * i)) & 0xFF));
    return s;
}

std::string Chunk(const std::string& id, const std::string& body) {
    // The size field counts the body without the padding byte. "junk!" is stored with size 5,
    // followed by one zero so that the next chunk starts at an even offset.
    std::string c = id + Le(uint32_t(body.size()), 4) + body;
    if (body.size() % 2) c.push_back('\0');
    return c;
}

std::string Fmt(int tag, int channels, int rate, int bits) {
    // Bytes per frame: 16-bit stereo gives 2 * 16 / 8 = 4, and at 8000 Hz a byte rate of 32000.
    // Values that make no sense are written as given, because the malformed cases need them.
    int align = channels * bits / 8;
    return Chunk("fmt ", Le(uint32_t(tag), 2) + Le(uint32_t(channels), 2) + Le(uint32_t(rate), 4) +
                             Le(uint32_t(rate * align), 4) + Le(uint32_t(align), 2) + Le(uint32_t(bits), 2));
}

// The RIFF size covers "WAVE" and the chunks, but not the eight bytes of "RIFF" and the size
// itself.
std::string Riff(const std::string& chunks) { return "RIFF" + Le(uint32_t(4 + chunks.size()), 4) + "WAVE" + chunks; }

// One encoding: the format tag (1 for PCM, 3 for float), the raw bytes of the data chunk and the
// 16-bit samples they must turn into.
struct FormatCase {
    const char* name;
    int tag, channels, bits;
    std::string data;                // raw sample bytes
    std::vector<int16_t> expected;   // after conversion
};

std::string FloatBytes(std::initializer_list<float> v) {
    std::string s;
    for (float f : v) {
        uint32_t u;
        // Copies the bit pattern rather than converting the value: 0.5f becomes 0x3F000000, and Le
        // then fixes the byte order whatever the host uses.
        std::memcpy(&u, &f, 4);
        s += Le(u, 4);
    }
    return s;
}

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class WavFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(WavFormats, ConvertToSixteenBitSamples) {
    const FormatCase& c = GetParam();
    // The unknown LIST chunk has an odd length on purpose. A reader that does not skip it, or
    // forgets its padding byte, looks for "data" in the wrong place.
    std::string bytes = Riff(Fmt(c.tag, c.channels, 8000, c.bits) + Chunk("LIST", "junk!") + Chunk("data", c.data));
    std::string error;
    auto clip = AudioClip::FromWav(bytes, "x.wav", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->sampleRate(), 8000);
    EXPECT_EQ(clip->samples(), c.expected);
    // A frame is one sample per channel, so four stereo samples make two frames.
    EXPECT_EQ(clip->frames(), c.expected.size() / size_t(c.channels));
}

// An 8-bit value is centred and scaled by 256: 0xff gives (255 - 128) * 256 = 32512. 24-bit
// samples keep their top two bytes, so 0x123456 becomes 0x1234. Floats scale by 32767 and are
// clamped: 0.5 rounds to 16384 and 2.0 ends at 32767. The explicit string lengths are needed
// because the bytes include zeros.
INSTANTIATE_TEST_SUITE_P(
    Encodings, WavFormats,
    ::testing::Values(
        // 8-bit is unsigned around 128.
        FormatCase{"Mono8", 1, 1, 8, std::string("\x80\xff\x00\xc0", 4), {0, 32512, -32768, 16384}},
        FormatCase{"Stereo8", 1, 2, 8, std::string("\x80\x00\xff\x80", 4), {0, -32768, 32512, 0}},
        FormatCase{"Mono16", 1, 1, 16, Le(0x7fff, 2) + Le(0x8000, 2) + Le(1234, 2), {32767, -32768, 1234}},
        FormatCase{"Stereo16", 1, 2, 16, Le(100, 2) + Le(0xff9c, 2) + Le(0x4000, 2) + Le(0, 2),
                   {100, -100, 16384, 0}},
        FormatCase{"Mono24", 1, 1, 24, Le(0x123456, 3) + Le(0xff0000, 3), {0x1234, -256}},
        FormatCase{"Float32", 3, 1, 32, FloatBytes({0.5f, -1.f, 2.f}), {16384, -32767, 32767}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WavReader, ReadsTheExtensibleHeader) {
    // Tag 0xFFFE means that the real encoding stands in the 22 extra bytes: valid bits, channel
    // mask, then an identifier whose first two bytes hold the tag, here 1 for PCM. The 14 bytes
    // after that are filler, so the reader must not depend on them.
    std::string body = Le(0xFFFE, 2) + Le(2, 2) + Le(22050, 4) + Le(22050 * 4, 4) + Le(4, 2) + Le(16, 2) +
                       Le(22, 2) + Le(16, 2) + Le(3, 4) + Le(1, 2) + std::string(14, '\x01');
    std::string bytes = Riff(Chunk("fmt ", body) + Chunk("data", Le(5, 2) + Le(6, 2)));
    WavData wav;
    std::string error;
    ASSERT_TRUE(ParseWav(bytes, "ext.wav", wav, error)) << error;
    EXPECT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.sampleRate, 22050);
    EXPECT_EQ(wav.samples, (std::vector<int16_t>{5, 6}));
}

// A broken file and a piece of the message that must explain it, so that a file refused for a
// different reason fails the test.
struct BadCase {
    const char* name;
    std::string bytes;
    const char* message;
};

// A valid file of 50 bytes with three mono samples, which the truncation cases cut short.
std::string Good() { return Riff(Fmt(1, 1, 8000, 16) + Chunk("data", Le(1, 2) + Le(2, 2) + Le(3, 2))); }

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class MalformedWav : public ::testing::TestWithParam<BadCase> {};

TEST_P(MalformedWav, IsRejectedWithAMessageNamingTheFile) {
    const BadCase& c = GetParam();
    std::string error;
    EXPECT_FALSE(AudioClip::FromWav(c.bytes, "assets/audio/sfx/bad.wav", error));
    // rfind with position 0 matches only at the start, so the message must begin with the path.
    EXPECT_EQ(error.rfind("assets/audio/sfx/bad.wav: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
}

// TruncatedData leaves 3 of the 6 sample bytes; TruncatedHeader stops 10 bytes into the 16-byte
// format body. DataChunkLongerThanFile writes its size by hand because Chunk would store the true
// one. HalfFrame has 6 bytes where a stereo frame takes 4, so one and a half frames.
INSTANTIATE_TEST_SUITE_P(
    Files, MalformedWav,
    ::testing::Values(
        BadCase{"Empty", "", "not a WAV file"},
        BadCase{"NotRiff", "OggS" + std::string(40, '\0'), "not a WAV file"},
        BadCase{"TruncatedData", Good().substr(0, Good().size() - 3), "truncated"},
        BadCase{"TruncatedHeader", Good().substr(0, 30), "truncated"},
        BadCase{"DataChunkLongerThanFile", Riff(Fmt(1, 1, 8000, 16) + "data" + Le(1000, 4) + Le(1, 2)),
                "claims 1000 bytes, 2 remain"},
        BadCase{"NoFormat", Riff(Chunk("data", Le(1, 2))), "before any \"fmt \""},
        BadCase{"NoData", Riff(Fmt(1, 1, 8000, 16)), "no \"data\" chunk"},
        BadCase{"Compressed", Riff(Fmt(2, 1, 8000, 4) + Chunk("data", "ab")), "encoding 2"},
        BadCase{"ThreeChannels", Riff(Fmt(1, 3, 8000, 16) + Chunk("data", std::string(6, '\0'))), "3 channels"},
        BadCase{"ZeroRate", Riff(Fmt(1, 1, 0, 16) + Chunk("data", Le(1, 2))), "sample rate 0"},
        BadCase{"TwelveBits", Riff(Fmt(1, 1, 8000, 12) + Chunk("data", Le(1, 2))), "12 bits"},
        BadCase{"HalfFrame", Riff(Fmt(1, 2, 8000, 16) + Chunk("data", Le(1, 2) + Le(2, 2) + Le(3, 2))),
                "not a whole number"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WavWriter, WritesWhatTheReaderReadsBack) {
    // Includes both 16-bit extremes, so any scaling or clamping on the way would show. Six samples
    // in two channels are 3 frames, hence the length of 3 / 48000 s.
    std::vector<int16_t> pcm = {0, 1000, -1000, 32767, -32768, 7};
    std::string error;
    auto clip = AudioClip::FromWav(WavWriter::Encode(pcm, 2, 48000), "w.wav", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->samples(), pcm);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->sampleRate(), 48000);
    EXPECT_FLOAT_EQ(clip->length(), 3.f / 48000.f);
}

TEST(AudioClipFromSamples, RejectsImpossibleShapesAndClipsFloats) {
    // Three channels and a rate of 0 both give a null clip instead of an error text, as this
    // function has no error parameter.
    EXPECT_FALSE(AudioClip::FromSamples(std::vector<int16_t>{1, 2}, 3, 44100));
    EXPECT_FALSE(AudioClip::FromSamples(std::vector<int16_t>{1, 2}, 1, 0));
    auto clip = AudioClip::FromSamples(std::vector<float>{0.f, 1.f, -1.f, 4.f, -4.f}, 1, 100, "synth");
    ASSERT_TRUE(clip);
    // Both signs scale by 32767, so -1 becomes -32767 and not -32768; 4 and -4 are held at the
    // same limits. Five frames at 100 Hz last 0.05 s.
    EXPECT_EQ(clip->samples(), (std::vector<int16_t>{0, 32767, -32767, 32767, -32767}));
    EXPECT_FLOAT_EQ(clip->length(), 0.05f);
    EXPECT_EQ(clip->path(), "synth");
}

// Through the asset database, as scene files name clips.
struct ClipAssets : LoopbackTest {
    test::TempDir dir;

    void SetUp() override {
        // The base SetUp adds the device and registers the components; this one adds asset loading
        // from the temporary folder on top.
        LoopbackTest::SetUp();
        // Has to come before the files are written, because opening a file for writing does not
        // create its folders.
        std::filesystem::create_directories(dir.File("audio/sfx"));
        engine->assets().SetRoots({dir.path()});
        RegisterAudioAssets(engine->assets());
        std::string error;
        std::vector<int16_t> pcm(4410);
        for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = int16_t(8000 * std::sin(2 * std::numbers::pi * 440 * i / 44100.0));
        ASSERT_TRUE(WavWriter::Write(dir.File("audio/sfx/blip.wav"), pcm, 1, 44100, error)) << error;
        std::string bad = WavWriter::Encode(pcm, 1, 44100);
        // Half of a valid file: the header survives but promises more samples than follow. The
        // temporary stream closes at the end of the statement, so the file is complete on disk
        // before a test reads it.
        std::ofstream(dir.File("audio/sfx/cut.wav"), std::ios::binary) << bad.substr(0, bad.size() / 2);
    }
};

TEST_F(ClipAssets, LoadsOnceByPath) {
    std::string error;
    auto a = engine->assets().Load<AudioClip>("audio/sfx/blip.wav", error);
    ASSERT_TRUE(a) << error;
    EXPECT_EQ(a->path(), "audio/sfx/blip.wav");
    EXPECT_NEAR(a->length(), 0.1f, 1e-6);
    // Compares pointers: the second load must return the same clip object, not an equal copy. The
    // first is still held in a, so this says nothing about clips that nobody holds.
    EXPECT_EQ(engine->assets().Load<AudioClip>("audio/sfx/blip.wav", error), a);
}

TEST_F(ClipAssets, ATruncatedFileFailsNamingItsPath) {
    std::string error;
    EXPECT_FALSE(engine->assets().Load<AudioClip>("audio/sfx/cut.wav", error));
    EXPECT_NE(error.find("audio/sfx/cut.wav"), std::string::npos) << error;
    EXPECT_NE(error.find("truncated"), std::string::npos) << error;
    // The same error string is used again, so the check below also shows that the new failure
    // replaced or extended the old message.
    EXPECT_FALSE(engine->assets().Load<AudioClip>("audio/sfx/none.wav", error));
    EXPECT_NE(error.find("audio/sfx/none.wav: no such file"), std::string::npos) << error;
}

TEST_F(ClipAssets, FieldsAndOperationsWorkByName) {
    AudioSource* src = MakeSource();
    const TypeInfo* type = engine->types().Find("AudioSource");
    ASSERT_TRUE(type);
    RuntimeReadContext ctx(*engine->activeScene());
    // The clip is given as a path, as in a scene file, and has to arrive in the field as a loaded
    // AudioClip.
    type->FindField("clip")->set(*src, "audio/sfx/blip.wav", ctx);
    type->FindField("pitch")->set(*src, 2.0, ctx);
    type->FindField("loop")->set(*src, true, ctx);
    ASSERT_TRUE(src->clip);
    type->FindOperation("Play")->call(*src, nullptr, ctx);
    RuntimeWriteContext w;
    EXPECT_EQ(type->FindField("isPlaying")->get(*src, w), Json(true));
    // isPlaying can be read but not set by name; the attempt must throw rather than be ignored.
    EXPECT_THROW(type->FindField("isPlaying")->set(*src, false, ctx), FieldError);

    type->FindOperation("Stop")->call(*src, nullptr, ctx);
    EXPECT_EQ(type->FindField("isPlaying")->get(*src, w), Json(false));

    const OperationInfo* once = type->FindOperation("PlayOneShot");
    ASSERT_TRUE(once);
    EXPECT_EQ(once->argType, "asset");
    once->call(*src, "audio/sfx/blip.wav", ctx);
    EXPECT_EQ(device->ActiveOneShots(), 1);
    // The pitch of 2 set by name above reaches the one-shot, which shows that the fields and
    // operations act on the same source.
    EXPECT_FLOAT_EQ(device->recentPlays().back().pitch, 2.f);
    // Written back as the path it was loaded from, and unchanged by the one-shot.
    EXPECT_EQ(type->FindField("clip")->get(*src, w), Json("audio/sfx/blip.wav"));
    for (const char* op : {"Pause", "UnPause", "SetClip"}) EXPECT_TRUE(type->FindOperation(op)) << op;
}

TEST_F(ClipAssets, ABadClipPathInAFieldIsAClearError) {
    AudioSource* src = MakeSource();
    const TypeInfo* type = engine->types().Find("AudioSource");
    RuntimeReadContext ctx(*engine->activeScene());
    // Caught by hand because the text of the error is checked too, which EXPECT_THROW would not
    // allow.
    try {
        type->FindField("clip")->set(*src, "audio/sfx/cut.wav", ctx);
        FAIL() << "a truncated clip must not load";
    } catch (const FieldError& e) {
        EXPECT_NE(std::string(e.what()).find("cut.wav"), std::string::npos) << e.what();
    }
}

TEST_F(ClipAssets, UploadsOfClipsNobodyHoldsAreFreedOnSceneLoad) {
    AudioSource* src = MakeSource();
    // The clip is a temporary, so once this call returns the test no longer holds it.
    src->PlayOneShot(Sine(440, 0.05));
    // Twice the clip's length, so the one-shot has finished. The count of 1 below shows that
    // finishing alone does not free the upload.
    Render(0.1);
    EXPECT_EQ(device->uploadedClips(), 1u);
    // Calls the hook directly with the current scene, so the drop to 0 comes from this call and
    // not from destroying the source.
    device->SceneLoaded(*engine->activeScene());
    EXPECT_EQ(device->uploadedClips(), 0u);
}

} // namespace
} // namespace ct
