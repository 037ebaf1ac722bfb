// The demo's characters between the story's commands, in headless runs: a character's mouth
// follows her voice line while it plays and is closed after it, and the two characters blink
// at times of their own that keep changing over a minute. The cuts come from the story
// sources (a voiced line of a character on stage; a line with both on stage).
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/demo_story.h"

namespace koma::e2e {
namespace {

using nlohmann::json;

// The first cut that stays on its line with a voice line of `chara`, who is on stage there.
int VoicedCutOf(const StoryOutline& story, const std::vector<CastAtCut>& cast, const std::string& chara) {
  return story.Find(0, [&](const StoryCut& cut) {
    const int at = static_cast<int>(&cut - &story.cuts.front());
    return StaysOnItsLine(cut) && cut.voice.rfind(chara + "_", 0) == 0 && Shown(cast[size_t(at)], chara);
  });
}

double NumberOf(const json& value) { return value.is_number() ? value.get<double>() : -1; }

TEST(CharacterLife, TheMouthFollowsTheVoiceWhileItPlaysAndIsClosedAfterIt) {
  const StoryOutline story = ReadStoryOutline();
  const std::vector<CastAtCut> cast = ReadCast();
  const int cut = VoicedCutOf(story, cast, "mori");
  ASSERT_GE(cut, 0) << "the demo has a voiced line of mori on stage";
  const std::string voice = story.at(cut).voice;
  const double length = MediaSeconds(DemoGame() / "Sound/Voice", voice, false);
  ASSERT_GT(length, 0.5) << voice;
  const std::string model = "mori_" + cast[size_t(cut)].at("mori").pose;

  Playthrough p;
  p.Wait(0.2);
  const int samples = static_cast<int>(length / 0.1);
  for (int i = 0; i < samples; ++i) p.Wait(0.1).Report("speaking" + std::to_string(i));
  p.Wait(1.0).Report("after");
  DemoFixture fx;
  const PlaythroughResult r = fx.Run(p, {"--scene", "gamestart", "--cut", std::to_string(cut)});
  ASSERT_EQ(r.exitCode, 0) << Describe(r);

  const json after = r.Report("after");
  ASSERT_EQ(Field(after, "L2DM_mori", "AudioSource", "playing"), false) << "the line has ended";
  EXPECT_EQ(NumberOf(Field(after, "L2DM_mori", "L2DModelCtrl", "mouthOpening")), 0);
  const double closed = NumberOf(Field(after, model, "RigModel", "ParamMouthOpen"));
  ASSERT_GE(closed, 0) << model << " reports its mouth";
  double widest = closed;
  std::set<int> openings;  // in tenths
  for (int i = 0; i < samples; ++i) {
    const json report = r.Report("speaking" + std::to_string(i));
    const double open = NumberOf(Field(report, model, "RigModel", "ParamMouthOpen"));
    if (Field(report, "L2DM_mori", "AudioSource", "playing") != true) continue;
    widest = std::max(widest, open);
    openings.insert(static_cast<int>(open * 10));
  }
  EXPECT_GT(widest, closed + 0.3) << "the mouth opens with the voice";
  EXPECT_GE(openings.size(), 3u) << "and moves with it, not held open";
}

TEST(CharacterLife, TheTwoCharactersBlinkAtTimesOfTheirOwnThatVaryOverAMinute) {
  const StoryOutline story = ReadStoryOutline();
  const std::vector<CastAtCut> cast = ReadCast();
  const int cut = story.Find(0, [&](const StoryCut& c) {
    const size_t at = static_cast<size_t>(&c - &story.cuts.front());
    return StaysOnItsLine(c) && Shown(cast[at], "mori") && Shown(cast[at], "ruri");
  });
  ASSERT_GE(cut, 0) << "the demo has a line with both characters on stage";
  Playthrough p;
  constexpr int kSamples = 120;  // every half second over a minute
  for (int i = 0; i < kSamples; ++i) p.Wait(0.5).Report("t" + std::to_string(i));
  DemoFixture fx;
  const PlaythroughResult r = fx.Run(p, {"--scene", "gamestart", "--cut", std::to_string(cut)});
  ASSERT_EQ(r.exitCode, 0) << Describe(r);

  std::vector<double> blinks[2];
  for (int i = 0; i < kSamples; ++i) {
    const json report = r.Report("t" + std::to_string(i));
    int chara = 0;
    for (const char* root : {"L2DM_mori", "L2DM_ruri"}) {
      const double at = NumberOf(Field(report, root, "L2DModelCtrl", "lastBlinkAt"));
      if (at >= 0 && (blinks[chara].empty() || blinks[chara].back() != at)) blinks[chara].push_back(at);
      ++chara;
    }
  }
  for (auto& times : blinks) {
    ASSERT_GE(times.size(), 8u) << "a blink every few seconds";
    std::set<int> gaps;  // in tenths of a second
    for (size_t i = 1; i < times.size(); ++i) gaps.insert(static_cast<int>((times[i] - times[i - 1]) * 10));
    EXPECT_GE(gaps.size(), times.size() / 2) << "the intervals vary";
  }
  std::set<double> mori(blinks[0].begin(), blinks[0].end()), shared;
  for (double t : blinks[1])
    if (mori.count(t)) shared.insert(t);
  EXPECT_LT(shared.size(), blinks[1].size() / 4) << "each blinks on her own";
}

}  // namespace
}  // namespace koma::e2e
