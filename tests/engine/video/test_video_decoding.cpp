// The decoders under the video player: pictures in presentation order with their timestamps
// from the worker thread, refused clips, and a clip's sound track as WAV bytes (lead-in
// silence, mono kept, no track).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <fstream>

#include "engine/video/audio_track.h"
#include "engine/video/video_decoder.h"
#include "tests/engine/core/engine_test_support.h"
#include "tests/engine/video/video_test_support.h"

namespace koma::engine::video {
namespace {

using engine::testing::ClipCodecs;
using engine::testing::ClipShape;
using engine::testing::MakeClip;
using engine::testing::TempDir;

// Makes small clips with ffmpeg, runs them through VideoDecoder and ExtractAudioTrackAsWav, and
// checks what comes out. A decoder is opened, started once, then asked for frames by NextPts and
// Take in turn; DecodeAll repeats that pair until NextPts gives nothing. An empty answer is all
// the loop sees, so its caller checks the frame count, finished() and error() afterwards. Sound is
// checked by taking the WAV bytes apart with ReadWav and measuring length and loudness.
std::vector<VideoFrame> DecodeAll(VideoDecoder& decoder) {
  std::vector<VideoFrame> frames;
  decoder.Start();
  while (decoder.NextPts(std::chrono::milliseconds(5000))) frames.push_back(decoder.Take());
  return frames;
}

class VideoDecoderTest : public ::testing::TestWithParam<ClipCodecs> {
 protected:
  TempDir dir;
};

TEST_P(VideoDecoderTest, FramesComeInOrderWithTheirTimestampsAndPictures) {
  const auto file = dir.path() / (std::string("clip") + GetParam().extension);
  MakeClip(file, GetParam());
  std::string error;
  auto decoder = VideoDecoder::Open(file, &error);
  ASSERT_NE(decoder, nullptr) << error;
  // The expected values are the ClipShape defaults: 160x90 at 30 fps for 0.5 s, which makes 15
  // frames.
  EXPECT_EQ(decoder->info().width, 160);
  EXPECT_EQ(decoder->info().height, 90);
  EXPECT_NEAR(decoder->info().frameRate, 30, 0.01);
  EXPECT_NEAR(decoder->info().duration, 0.5, 0.02);
  EXPECT_TRUE(decoder->info().hasAudio);

  const auto frames = DecodeAll(*decoder);
  ASSERT_EQ(frames.size(), 15u);
  for (size_t k = 0; k < frames.size(); ++k) {
    SCOPED_TRACE(k);
    const VideoFrame& f = frames[k];
    // Frame 1 is due at 0.0333 s, and a millisecond timestamp makes it 0.033, well inside the
    // tolerance.
    EXPECT_NEAR(f.pts, k / 30.0, 0.002);  // WebM counts milliseconds
    EXPECT_NEAR(f.duration, 1 / 30.0, 0.002);
    // Four bytes per pixel with no row padding, 57600 in all. This is fatal because the pixel
    // reads below depend on the size.
    ASSERT_EQ(f.rgba.size(), 160u * 90 * 4);
    EXPECT_TRUE(f.opaque);
    Texture picture(160, 90);
    ASSERT_TRUE(picture.SetPixels(f.rgba));
    // The picture names its own frame: frame 5 is drawn with luma 76, about 70 in full-range RGB,
    // and 70 * 219 / 255 / 12 rounds back to 5. A repeated or swapped picture therefore fails even
    // when its timestamp is right.
    EXPECT_EQ(engine::testing::FrameShown(picture), static_cast<int>(k));
    EXPECT_TRUE(engine::testing::BottomIsWhite(picture));
    EXPECT_EQ(f.rgba[3], 255);
  }
  // The end is reached only once the last frame has been taken, and the empty error tells a normal
  // end from a decoding failure.
  EXPECT_TRUE(decoder->finished());
  EXPECT_EQ(decoder->error(), "");
}

TEST_P(VideoDecoderTest, DestroyingMidClipStopsTheWorkerWaitingForRoom) {
  const auto file = dir.path() / (std::string("long") + GetParam().extension);
  MakeClip(file, GetParam(), {.seconds = 3, .sound = false});
  auto decoder = VideoDecoder::Open(file, nullptr);
  ASSERT_NE(decoder, nullptr);
  decoder->Start();
  // Waiting for the first frame makes sure the worker is running before the decoder is destroyed.
  ASSERT_TRUE(decoder->NextPts(std::chrono::milliseconds(5000)));
  decoder->Take();
  EXPECT_FALSE(decoder->finished());  // 90 frames, at most a queue's worth decoded ahead
  decoder.reset();                    // joins the worker blocked on a full queue
}

INSTANTIATE_TEST_SUITE_P(Codecs, VideoDecoderTest,
                         ::testing::Values(engine::testing::kH264Aac, engine::testing::kVp9Opus),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(VideoDecoderOpen, RefusesWhatCannotBePlayedWithTheReason) {
  TempDir dir;
  // Only the width is out of range, 16 above the limit of 4096, so the refusal must come from the
  // size check.
  MakeClip(dir.path() / "wide.mp4", engine::testing::kH264Aac,
           {.width = 4112, .height = 16, .seconds = 0.1, .sound = false});
  dir.Write("garbage.mp4", std::string(4096, '\x5a'));
  dir.Write("empty.webm", "");
  // Opening a FIFO for reading blocks until a writer appears, so a decoder that merely tried to
  // open it would hang the test.
  ASSERT_EQ(::mkfifo((dir.path() / "fifo.mp4").c_str(), 0600), 0);
  // A sound file with no picture: the container is valid, so the reason must differ from the one
  // for unreadable files.
  ASSERT_EQ(std::system(("ffmpeg -nostdin -loglevel error -y -f lavfi -i sine=duration=0.2 " +
                         (dir.path() / "tone.mkv").string())
                            .c_str()),
            0);
  const struct {
    const char* file;
    const char* reason;
  } cases[] = {
      {"absent.mp4", "cannot open"},      {"garbage.mp4", "cannot open"},
      {"empty.webm", "cannot open"},      {"fifo.mp4", "is not a regular file"},
      {"tone.mkv", "has no video track"}, {"wide.mp4", "picture size 4112x16 is outside 1..4096"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::string error;
    EXPECT_EQ(VideoDecoder::Open(dir.path() / c.file, &error), nullptr);
    // The message must hold both the reason and the file name, in whatever wording surrounds them.
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_NE(error.find(c.file), std::string::npos) << error;
  }
}

// The fields of a WAV file made by MakeWav.
struct WavFacts {
  int channels = 0, rate = 0, bits = 0;
  std::vector<int16_t> samples;
};

// Expects a 44-byte header with the samples straight after it. Anything shorter or without the two
// tags returns zeroed facts, which then fail the caller's checks.
WavFacts ReadWav(const std::vector<uint8_t>& wav) {
  WavFacts facts;
  // WAV numbers are little-endian: the bytes 0x44 0xAC give 0xAC44, which is 44100.
  auto u16 = [&](size_t at) { return wav[at] | wav[at + 1] << 8; };
  auto u32 = [&](size_t at) { return static_cast<uint32_t>(u16(at) | u16(at + 2) << 16); };
  // The size is tested first, so the fixed offsets read below stay inside the buffer.
  if (wav.size() < 44 || std::memcmp(wav.data(), "RIFF", 4) != 0 || std::memcmp(wav.data() + 8, "WAVE", 4) != 0)
    return facts;
  // The RIFF size leaves out its own 8 leading bytes and the data size leaves out the whole
  // header, so sizes not filled in after writing would show here.
  EXPECT_EQ(u32(4), wav.size() - 8);
  EXPECT_EQ(u32(40), wav.size() - 44);
  facts.channels = u16(22);
  facts.rate = static_cast<int>(u32(24));
  facts.bits = u16(34);
  facts.samples.resize((wav.size() - 44) / 2);
  std::memcpy(facts.samples.data(), wav.data() + 44, facts.samples.size() * 2);
  return facts;
}

TEST(AudioTrack, ExtractsTheWholeTrackAsPcmWithALeadInForLateSound) {
  TempDir dir;
  const struct {
    const char* name;
    ClipCodecs codecs;
    double delay;
  } cases[] = {
      {"clip.mp4", engine::testing::kH264Aac, 0},
      {"clip.webm", engine::testing::kVp9Opus, 0},
      {"late.mkv", {"late", ".mkv", "-c:v libx264", "-c:a libopus"}, 0.2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MakeClip(dir.path() / c.name, c.codecs, {.soundDelay = c.delay});
    std::string error;
    auto wav = ExtractAudioTrackAsWav(dir.path() / c.name, {}, &error);
    ASSERT_TRUE(wav) << error;
    const WavFacts facts = ReadWav(*wav);
    EXPECT_EQ(facts.channels, 2);  // a mono 48 kHz tone, in the sound device's format
    EXPECT_EQ(facts.rate, 44100);
    EXPECT_EQ(facts.bits, 16);
    // The samples of both channels are interleaved, so half their number is the count per channel:
    // 44100 samples are 0.5 s.
    const double seconds = facts.samples.size() / 2 / 44100.0;
    // A late track is longer by its delay, 0.7 s for 0.2 s late, so that its first sample belongs
    // to the first picture.
    EXPECT_NEAR(seconds, 0.5 + c.delay, 0.03);
    auto loudest = [&](double from, double to) {
      int peak = 0;
      // Doubling after the cast keeps both bounds on a left-channel sample: 0.1 s becomes 4410,
      // then index 8820.
      const size_t end = std::min(facts.samples.size(), static_cast<size_t>(to * 44100) * 2);
      for (size_t i = static_cast<size_t>(from * 44100) * 2; i < end; ++i)
        peak = std::max(peak, std::abs(static_cast<int>(facts.samples[i])));
      return peak;
    };
    if (c.delay > 0) {
      // Stops 20 ms before the tone begins, since a lossy codec can spread a little sound ahead of
      // it.
      EXPECT_LT(loudest(0, c.delay - 0.02), 50);
    }
    // The tone peaks near 4100 (1/8 of full scale); mono spread 3 dB down would be 2900.
    EXPECT_GT(loudest(c.delay + 0.1, c.delay + 0.3), 3500);
  }
}

TEST(AudioTrack, AClipWithoutSoundOrACancelledExtractionGivesNothing) {
  TempDir dir;
  MakeClip(dir.path() / "silent.mp4", engine::testing::kH264Aac, {.sound = false});
  MakeClip(dir.path() / "clip.mp4", engine::testing::kH264Aac);
  std::string error;
  EXPECT_FALSE(ExtractAudioTrackAsWav(dir.path() / "silent.mp4", {}, &error));
  EXPECT_NE(error.find("has no sound"), std::string::npos) << error;

  std::stop_source cancelled;
  // The stop is requested before the call, so the result does not depend on how fast extraction
  // runs. This clip has sound, as the loader below shows, so only the stop can leave the result
  // empty.
  cancelled.request_stop();
  EXPECT_FALSE(ExtractAudioTrackAsWav(dir.path() / "clip.mp4", cancelled.get_token(), &error));

  AudioTrackLoader loader(dir.path() / "clip.mp4");
  ASSERT_TRUE(loader.Wait(std::chrono::milliseconds(5000)));
  auto wav = loader.Take(&error);
  ASSERT_TRUE(wav) << error;
  EXPECT_NEAR(ReadWav(*wav).samples.size() / 2 / 44100.0, 0.5, 0.03);
  EXPECT_FALSE(loader.Take(&error));  // taken once
}

}  // namespace
}  // namespace koma::engine::video
