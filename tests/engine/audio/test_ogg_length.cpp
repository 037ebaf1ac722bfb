// Ogg clip lengths read from the pages: Vorbis and Opus files encoded here and the demo
// game's own sounds against the demuxer's figure and the length encoded, Opus pre-skip, files
// cut short, damaged headers, and the files the page read leaves to the demuxer (several
// streams, chained streams, other codecs, streams starting past their first sample).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/audio/clip_probe.h"
#include "engine/media/media_codecs.h"
#include "engine/media/media_module.h"
#include "engine/media/ogg_length.h"
#include "tests/engine/audio/audio_test_support.h"
#include "tests/engine/audio/ogg_test_support.h"
#include "tests/support/temp_dir.h"

namespace koma::engine {
namespace {

namespace fs = std::filesystem;
using media::OggKind;
using media::ReadOggLength;
using testing::EncodeTone;
using testing::OggGranule;
using testing::OggPages;
using testing::ResealOggPage;

constexpr double kOpusRate = 48000;

// The demuxer's length, which counts an Opus stream's pre-skip as part of it.
double DemuxerLength(const std::vector<uint8_t>& bytes) {
  std::string error;
  const media::MediaCodecs* codecs = media::SharedMediaCodecs(&error);
  if (!codecs) {
    ADD_FAILURE() << error;
    return -1;
  }
  const auto length = codecs->ClipLength(bytes, &error);
  if (!length) ADD_FAILURE() << error;
  return length.value_or(-1);
}

// The pre-skip an Opus file states in its identification header (first page, after the
// 27-byte page header, one lacing value and "OpusHead", version, channels).
int OpusPreSkip(const std::vector<uint8_t>& bytes) { return bytes[28 + 10] | bytes[28 + 11] << 8; }

class OggLengthTest : public ::testing::Test {
 protected:
  std::vector<uint8_t> Encode(const std::string& name, double seconds, int rate, const std::string& options) {
    return EncodeTone(dir.path() / name, seconds, rate, options);
  }
  koma::testing::TempDir dir;
};

TEST_F(OggLengthTest, EncodedClipsMatchTheDemuxerAndTheirLength) {
  struct Case {
    const char* file;
    double seconds;
    int rate;  // of the tone encoded; Opus always counts at 48 kHz
    const char* options;
  };
  const Case cases[] = {
      {"stereo.ogg", 1.234, 44100, "-c:a libvorbis -ac 2"}, {"mono.ogg", 0.5, 22050, "-c:a libvorbis -ac 1"},
      {"long.ogg", 12.0, 48000, "-c:a libvorbis -q:a 2"},   {"blip.ogg", 0.01, 44100, "-c:a libvorbis"},
      {"voice.opus", 1.234, 48000, "-c:a libopus"},         {"resampled.opus", 0.777, 44100, "-c:a libopus -ac 1"},
      {"blip.opus", 0.03, 48000, "-c:a libopus"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const auto bytes = Encode(c.file, c.seconds, c.rate, c.options);
    ASSERT_FALSE(bytes.empty());
    const auto ogg = ReadOggLength(bytes);
    ASSERT_EQ(ogg.kind, OggKind::kLength) << ogg.problem;
    // The tone's length is known to a sample of its own rate; the demuxer counts in the
    // stream's samples.
    EXPECT_NEAR(ogg.seconds, c.seconds, 1.0 / c.rate);
    const bool opus = fs::path(c.file).extension() == ".opus";
    const double preSkip = opus ? OpusPreSkip(bytes) / kOpusRate : 0.0;
    EXPECT_EQ(preSkip > 0, opus);
    EXPECT_NEAR(ogg.seconds + preSkip, DemuxerLength(bytes), 1.0 / (opus ? kOpusRate : c.rate));
    // The probe the engine uses answers the same, without the demuxer.
    const auto probed = ProbeClipLength(bytes);
    ASSERT_TRUE(probed);
    EXPECT_DOUBLE_EQ(*probed, ogg.seconds);
  }
}

TEST(OggLength, TheDemoGamesSoundsMatchTheDemuxer) {
  const fs::path sounds = fs::path(KOMA_BINARY_DIR) / "games" / "demo" / "Sound";
  ASSERT_TRUE(fs::is_directory(sounds)) << sounds << " is built with the tests";
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(sounds)) {
    if (entry.path().extension() != ".ogg") continue;
    SCOPED_TRACE(entry.path().string());
    const auto bytes = testing::ReadFileBytes(entry.path());
    const auto ogg = ReadOggLength(bytes);
    ASSERT_EQ(ogg.kind, OggKind::kLength) << ogg.problem;
    // Within one sample at the lowest rate the demo uses.
    EXPECT_NEAR(ogg.seconds, DemuxerLength(bytes), 1.0 / 8000);
    ++files;
  }
  EXPECT_GT(files, 0);
}

// A file cut short plays up to its last whole page: that page's granule position.
TEST_F(OggLengthTest, AFileCutShortCountsItsWholePages) {
  const auto whole = Encode("cut.ogg", 6.0, 44100, "-c:a libvorbis -page_duration 200000");
  const auto pages = OggPages(whole);
  ASSERT_GT(pages.size(), 20u);
  // Within pages, and exactly at the end of one.
  std::vector<size_t> cuts;
  for (double fraction : {0.5, 0.75, 0.98})
    cuts.push_back(static_cast<size_t>(static_cast<double>(whole.size()) * fraction));
  cuts.push_back(pages[pages.size() / 2].offset);
  for (size_t cutAt : cuts) {
    SCOPED_TRACE(cutAt);
    const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(cutAt));
    int64_t granule = -1;
    for (const auto& page : pages)
      if (page.offset + page.size <= cutAt) granule = std::max(granule, OggGranule(whole, page.offset));
    const auto ogg = ReadOggLength(cut);
    ASSERT_EQ(ogg.kind, OggKind::kLength) << ogg.problem;
    EXPECT_DOUBLE_EQ(ogg.seconds, static_cast<double>(granule) / 44100);
    EXPECT_LT(ogg.seconds, 6.0);
    EXPECT_NEAR(ogg.seconds, DemuxerLength(cut), 1.0 / 44100);
  }
}

// A last page that fails its checksum (a damaged copy) is passed over like a missing one.
TEST_F(OggLengthTest, ADamagedLastPageCountsUpToThePageBefore) {
  auto bytes = Encode("damaged-end.ogg", 2.0, 44100, "-c:a libvorbis -page_duration 200000");
  const auto pages = OggPages(bytes);
  ASSERT_GT(pages.size(), 4u);
  bytes[pages.back().offset + pages.back().size - 1] ^= 0x01;
  const auto ogg = ReadOggLength(bytes);
  ASSERT_EQ(ogg.kind, OggKind::kLength) << ogg.problem;
  EXPECT_DOUBLE_EQ(ogg.seconds, static_cast<double>(OggGranule(bytes, pages[pages.size() - 2].offset)) / 44100);

  // With its only audio page damaged, a clip has nothing to count.
  auto blip = Encode("damaged-blip.ogg", 0.01, 44100, "-c:a libvorbis");
  const auto blipPages = OggPages(blip);
  ASSERT_EQ(blipPages.size(), 3u) << "two header pages and one of audio";
  blip.back() ^= 0x01;
  const auto none = ReadOggLength(blip);
  EXPECT_EQ(none.kind, OggKind::kDamaged);
  EXPECT_NE(none.problem.find("checksum"), std::string::npos) << none.problem;
}

TEST_F(OggLengthTest, BytesAfterTheStreamAreIgnored) {
  auto bytes = Encode("tagged.ogg", 0.8, 44100, "-c:a libvorbis");
  const double length = ReadOggLength(bytes).seconds;
  bytes.insert(bytes.end(), {'T', 'A', 'G'});
  bytes.insert(bytes.end(), 125, 0);
  const auto ogg = ReadOggLength(bytes);
  ASSERT_EQ(ogg.kind, OggKind::kLength) << ogg.problem;
  EXPECT_DOUBLE_EQ(ogg.seconds, length);
}

// Damage in the headers is told with what is wrong and where; nothing is read past the bytes.
TEST_F(OggLengthTest, DamagedHeadersAreToldClearly) {
  const auto vorbis = Encode("damaged.ogg", 1.0, 44100, "-c:a libvorbis");
  const auto opus = Encode("damaged.opus", 1.0, 48000, "-c:a libopus");
  ASSERT_FALSE(vorbis.empty() || opus.empty());
  const auto vorbisPages = OggPages(vorbis), opusPages = OggPages(opus);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* problem;  // a part of the problem told
    bool demuxerReadsIt = false;
  };
  std::vector<Case> cases;
  auto edited = [&](const std::vector<uint8_t>& from, size_t at, uint8_t value, bool reseal) {
    auto bytes = from;
    bytes[at] = value;
    if (reseal) ResealOggPage(bytes, OggPages(from).front());
    return bytes;
  };
  // Page header 27 bytes and one lacing value, then the identification packet.
  cases.push_back({"a byte of the first page changed", edited(vorbis, 28 + 12, vorbis[28 + 12] ^ 0x40, false),
                   "fails its checksum"});
  cases.push_back({"Vorbis sample rate of 0",
                   [&] {
                     auto bytes = vorbis;
                     for (int i = 0; i < 4; ++i) bytes[28 + 12 + i] = 0;
                     ResealOggPage(bytes, vorbisPages.front());
                     return bytes;
                   }(),
                   "no sample rate"});
  cases.push_back({"Vorbis block sizes out of range", edited(vorbis, 28 + 28, 0xF6, true), "block sizes"});
  cases.push_back({"Opus without channels", edited(opus, 28 + 9, 0, true), "no channels"});
  cases.push_back({"first page not beginning a stream", edited(vorbis, 5, 0, true), "does not begin a stream", true});
  cases.push_back({"first page cut short", std::vector<uint8_t>(vorbis.begin(), vorbis.begin() + 40), "cut short"});
  cases.push_back({"capture pattern only", {'O', 'g', 'g', 'S'}, "cut short"});
  const size_t headersEnd = vorbisPages[1].offset + vorbisPages[1].size;
  cases.push_back({"cut inside the headers",
                   std::vector<uint8_t>(vorbis.begin(), vorbis.begin() + static_cast<ptrdiff_t>(headersEnd - 10)),
                   "headers end early"});
  cases.push_back({"headers and no audio",
                   std::vector<uint8_t>(vorbis.begin(), vorbis.begin() + static_cast<ptrdiff_t>(headersEnd)),
                   "no audio after the headers"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto ogg = ReadOggLength(c.bytes);
    EXPECT_EQ(ogg.kind, OggKind::kDamaged);
    EXPECT_NE(ogg.problem.find(c.problem), std::string::npos) << ogg.problem;
    // The engine's probe leaves them to the demuxer, and names the damage when that cannot
    // read them either.
    std::string error;
    const auto probed = ProbeClipLength(c.bytes, &error);
    if (c.demuxerReadsIt) {
      EXPECT_EQ(probed, DemuxerLength(c.bytes));
    } else {
      EXPECT_FALSE(probed);
      EXPECT_EQ(error, "damaged Ogg stream: " + ogg.problem);
    }
  }
}

// What the page read cannot count alone goes to the demuxer, which has the last word.
TEST_F(OggLengthTest, OtherOggFilesAreLeftToTheDemuxer) {
  const auto first = Encode("first.ogg", 1.0, 44100, "-c:a libvorbis");
  const auto second = Encode("second.ogg", 0.5, 44100, "-c:a libvorbis");
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  auto chained = first;
  chained.insert(chained.end(), second.begin(), second.end());
  cases.push_back({"chained streams", chained});
  const std::string twoTones =
      "ffmpeg -nostdin -loglevel error -y -f lavfi -i sine=duration=1 -f lavfi -i "
      "sine=frequency=880:duration=2 -map 0 -map 1 -c:a libvorbis \"" +
      (dir.path() / "two.ogg").string() + "\"";
  ASSERT_EQ(std::system(twoTones.c_str()), 0);
  cases.push_back({"two streams side by side", testing::ReadFileBytes(dir.path() / "two.ogg")});
  cases.push_back({"FLAC in Ogg", Encode("flac.oga", 1.5, 44100, "-c:a flac")});
  // A stream cut from a longer one: every audio page counts from ten seconds in.
  auto late = first;
  const auto pages = OggPages(late);
  for (size_t i = 2; i < pages.size(); ++i) {
    testing::SetOggGranule(late, pages[i].offset, OggGranule(late, pages[i].offset) + 441000);
    ResealOggPage(late, pages[i]);
  }
  cases.push_back({"stream starting late", late});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto ogg = ReadOggLength(c.bytes);
    EXPECT_EQ(ogg.kind, OggKind::kUnsupported) << ogg.problem;
    const auto probed = ProbeClipLength(c.bytes);
    ASSERT_TRUE(probed);
    EXPECT_DOUBLE_EQ(*probed, DemuxerLength(c.bytes));
  }
}

TEST(OggLength, OtherBytesAreNotOgg) {
  const std::vector<std::vector<uint8_t>> cases = {
      {}, testing::WavBytes(0.1), {'I', 'D', '3', 4, 0}, {'O', 'g', 'x', 'S', 0, 2}};
  for (const auto& bytes : cases) EXPECT_EQ(ReadOggLength(bytes).kind, OggKind::kNotOgg) << bytes.size() << " bytes";
}

}  // namespace
}  // namespace koma::engine
