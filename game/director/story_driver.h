// StoryDriver: the narrow interface through which something outside the story scene (a run
// that plays on its own, a test) takes the player's part at the few moments where the story
// waits for a person: when it has started, while a movie plays, when a rewarded video is
// offered and when it has ended. The director calls the hooks; a driver answers through
// StoryControls, doing only what the player could do at that moment.
//
// A driver is installed as the engine's service (Engine::SetService<StoryDriver>) before the
// story scene starts; the director looks it up when it starts, and without one the story
// waits for the player as usual. Hooks run on the main thread, inside the director's steps.
#pragma once

namespace koma::game {

// What a driver may do from its hooks, each as the player's own action would.
class StoryControls {
 public:
  virtual void SwitchAutoMode(bool on) = 0;  // the auto button
  virtual void SkipMovie() = 0;              // a key during the movie, at once
  virtual void AcceptAd() = 0;               // the OK button of the ad offer

 protected:
  ~StoryControls() = default;
};

class StoryDriver {
 public:
  virtual ~StoryDriver() = default;
  // The stage has been restored at the cut handed over and the story is about to be read.
  virtual void StoryStarted(StoryControls&) {}
  // A full-screen movie plays this frame; its own step follows unless the driver skipped it.
  virtual void MoviePlaying(StoryControls&) {}
  // The offer of a rewarded video is up, waiting for the player's answer.
  virtual void AdOffered(StoryControls&) {}
  // The story's end is recorded and the title scene asked for.
  virtual void StoryEnded() {}
};

}  // namespace koma::game
