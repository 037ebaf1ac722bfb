// The WAV header reader behind the fast clip lengths, on RIFF files built chunk by chunk:
// plain and extensible PCM, float, chunks in any order with their padding, files cut short,
// compressed WAVs left to the demuxer, and bytes that are no WAV at all; and the writer's
// files read back.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/audio/clip_probe.h"
#include "engine/media/wav_file.h"
#include "tests/engine/audio/audio_test_support.h"

namespace koma::engine::media {
namespace {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// A chunk with its tag and the size it states (its body's size unless given), padded to an
// even size as RIFF wants.
Bytes Chunk(const char* tag, const Bytes& body, std::optional<uint32_t> statedSize = std::nullopt) {
  Bytes chunk(tag, tag + 4);
  Put32(chunk, statedSize.value_or(static_cast<uint32_t>(body.size())));
  chunk.insert(chunk.end(), body.begin(), body.end());
  if (body.size() % 2) chunk.push_back(0);
  return chunk;
}

// The 16 bytes of a format chunk: `code` samples of `bits` for `channels` at `rate`.
Bytes Format(uint16_t code, uint16_t channels, uint32_t rate, uint16_t bits) {
  const uint16_t blockAlign = static_cast<uint16_t>(channels * ((bits + 7) / 8));
  Bytes f;
  Put16(f, code);
  Put16(f, channels);
  Put32(f, rate);
  Put32(f, rate * blockAlign);
  Put16(f, blockAlign);
  Put16(f, bits);
  return f;
}

// An extensible format chunk whose sub-format GUID carries `code` (a foreign GUID when not
// `standardGuid`).
Bytes ExtensibleFormat(uint16_t code, uint16_t channels, uint32_t rate, uint16_t bits, bool standardGuid = true) {
  Bytes f = Format(0xFFFE, channels, rate, bits);
  Put16(f, 22);    // extension size
  Put16(f, bits);  // valid bits
  Put32(f, 3);     // speaker mask: front left and right
  Put16(f, code);
  const uint8_t tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
  f.insert(f.end(), tail, tail + 14);
  if (!standardGuid) f.back() ^= 0xFF;
  return f;
}

Bytes Riff(const std::vector<Bytes>& chunks, const char* form = "WAVE") {
  Bytes riff = {'R', 'I', 'F', 'F'};
  size_t size = 4;
  for (const auto& c : chunks) size += c.size();
  Put32(riff, static_cast<uint32_t>(size));
  riff.insert(riff.end(), form, form + 4);
  for (const auto& c : chunks) riff.insert(riff.end(), c.begin(), c.end());
  return riff;
}

Bytes Zeros(size_t n) { return Bytes(n, 0); }

const char* KindName(WavKind kind) {
  switch (kind) {
    case WavKind::kPcm: return "pcm";
    case WavKind::kNotWav: return "not a WAV";
    case WavKind::kOtherCodec: return "other codec";
    case WavKind::kDamaged: return "damaged";
  }
  return "?";
}

TEST(WavHeader, ReadsLengthsOrSaysWhyNot) {
  const Bytes mono16 = Format(1, 1, 8000, 16);     // 16 000 bytes a second
  const Bytes stereo16 = Format(1, 2, 44100, 16);  // 176 400 bytes a second
  const Bytes float32 = Format(3, 2, 48000, 32);   // 384 000 bytes a second
  const Bytes adpcm = Format(2, 1, 22050, 4);
  const Bytes list =
      Chunk("LIST", Bytes{'I', 'N', 'F', 'O', 'I', 'N', 'A', 'M', 3, 0, 0, 0, 'a', 'b', 'c'});  // odd: padded
  const Bytes whole = Riff({Chunk("fmt ", mono16), Chunk("data", Zeros(8000))});
  Bytes cutInData = whole;
  cutInData.resize(cutInData.size() - 4000);
  Bytes streamed = Riff({Chunk("fmt ", mono16), Chunk("data", Zeros(4000), 0xFFFFFFFF)});
  const Bytes cutHeader(whole.begin(), whole.begin() + 20);
  Bytes riffOnly = {'R', 'I', 'F', 'F', 0, 0, 0, 0};

  const struct {
    const char* name;
    Bytes bytes;
    WavKind kind;
    double seconds;
    const char* problem;  // a part of the problem stated, for damaged files
  } cases[] = {
      {"mono 16-bit PCM", whole, WavKind::kPcm, 0.5, ""},
      {"the test helper's tone", testing::WavBytes(1.5), WavKind::kPcm, 1.5, ""},
      {"stereo, a partial last sample frame", Riff({Chunk("fmt ", stereo16), Chunk("data", Zeros(176400 + 3))}),
       WavKind::kPcm, 1.0, ""},
      {"32-bit float", Riff({Chunk("fmt ", float32), Chunk("data", Zeros(96000))}), WavKind::kPcm, 0.25, ""},
      {"extensible PCM", Riff({Chunk("fmt ", ExtensibleFormat(1, 2, 44100, 16)), Chunk("data", Zeros(44100))}),
       WavKind::kPcm, 0.25, ""},
      {"an odd LIST chunk first", Riff({list, Chunk("fmt ", mono16), Chunk("data", Zeros(16000))}), WavKind::kPcm, 1.0,
       ""},
      {"data before fmt", Riff({Chunk("data", Zeros(4000)), list, Chunk("fmt ", mono16)}), WavKind::kPcm, 0.25, ""},
      {"a longer fmt chunk",
       Riff({Chunk("fmt ",
                   [&] {
                     Bytes f = mono16;
                     Put16(f, 0);
                     return f;
                   }()),
             Chunk("data", Zeros(8000))}),
       WavKind::kPcm, 0.5, ""},
      {"cut short in the data: what is there", cutInData, WavKind::kPcm, 0.25, ""},
      {"streamed: the size never written", streamed, WavKind::kPcm, 0.25, ""},
      {"no samples", Riff({Chunk("fmt ", mono16), Chunk("data", {})}), WavKind::kPcm, 0, ""},
      {"ADPCM", Riff({Chunk("fmt ", adpcm), Chunk("fact", Zeros(4)), Chunk("data", Zeros(1024))}), WavKind::kOtherCodec,
       0, ""},
      {"extensible with a foreign GUID",
       Riff({Chunk("fmt ", ExtensibleFormat(1, 2, 44100, 16, false)), Chunk("data", Zeros(100))}), WavKind::kOtherCodec,
       0, ""},
      {"cut short in the format", cutHeader, WavKind::kDamaged, 0, "format chunk is cut short"},
      {"a format chunk of 14 bytes",
       Riff({Chunk("fmt ", Bytes(mono16.begin(), mono16.begin() + 14)), Chunk("data", Zeros(10))}), WavKind::kDamaged,
       0, "format chunk is too short"},
      {"data but no fmt", Riff({Chunk("data", Zeros(100))}), WavKind::kDamaged, 0, "no format chunk"},
      {"fmt but no data", Riff({Chunk("fmt ", mono16)}), WavKind::kDamaged, 0, "no data chunk"},
      {"data after a chunk cut short",
       Riff({Chunk("fmt ", mono16), Chunk("junk", Zeros(10), 5000), Chunk("data", Zeros(100))}), WavKind::kDamaged, 0,
       "no data chunk"},
      {"no sample rate", Riff({Chunk("fmt ", Format(1, 1, 0, 16)), Chunk("data", Zeros(100))}), WavKind::kDamaged, 0,
       "no channels, sample rate or block size"},
      {"no channels", Riff({Chunk("fmt ", Format(1, 0, 8000, 16)), Chunk("data", Zeros(100))}), WavKind::kDamaged, 0,
       "no channels, sample rate or block size"},
      {"empty", {}, WavKind::kNotWav, 0, ""},
      {"RIFF and nothing more", riffOnly, WavKind::kNotWav, 0, ""},
      {"an Ogg page", Bytes{'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0}, WavKind::kNotWav, 0, ""},
      {"a RIFF picture", Riff({Chunk("VP8 ", Zeros(20))}, "WEBP"), WavKind::kNotWav, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const WavHeader header = ReadWavHeader(c.bytes);
    EXPECT_STREQ(KindName(header.kind), KindName(c.kind));
    EXPECT_NEAR(header.seconds, c.seconds, 1e-9);
    if (c.kind == WavKind::kDamaged) {
      EXPECT_NE(header.problem.find(c.problem), std::string::npos) << header.problem;
    }
  }
}

TEST(WavHeader, ReadsBackWhatTheWriterWrites) {
  const struct {
    int channels, rate;
    size_t sampleFrames;
  } cases[] = {{2, 44100, 22050}, {1, 8000, 1}, {2, 48000, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    const std::vector<int16_t> samples(c.sampleFrames * c.channels, 1234);
    const Bytes wav = MakeWav(samples, c.channels, c.rate);
    ASSERT_EQ(wav.size(), 44 + samples.size() * 2);
    const WavHeader header = ReadWavHeader(wav);
    EXPECT_EQ(header.kind, WavKind::kPcm);
    EXPECT_DOUBLE_EQ(header.seconds, static_cast<double>(c.sampleFrames) / c.rate);
    if (!samples.empty()) {
      int16_t first = 0;
      std::memcpy(&first, wav.data() + 44, 2);
      EXPECT_EQ(first, 1234);
    }
  }
}

TEST(ClipProbe, APcmWavIsMeasuredByItsHeaderAndADamagedOneIsRefused) {
  // A header that states far more data than the file holds counts what is there.
  Bytes cut = Riff({Chunk("fmt ", Format(1, 1, 8000, 16)), Chunk("data", Zeros(8000), 64000)});
  std::string error;
  auto length = ProbeClipLength(cut, &error);
  ASSERT_TRUE(length) << error;
  EXPECT_NEAR(*length, 0.5, 1e-9);
  EXPECT_FALSE(ProbeClipLength(Riff({Chunk("fmt ", Format(1, 1, 8000, 16))}), &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace koma::engine::media
