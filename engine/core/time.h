// Frame time: scaled and real seconds of the current frame, totals since start, the fixed step
// and the frame-rate settings the platform honours.
#pragma once

namespace koma::engine {

struct Time {
  double deltaTime = 0;          // scaled seconds since the previous frame
  double unscaledDeltaTime = 0;  // real seconds since the previous frame
  double time = 0;               // scaled seconds since start
  double unscaledTime = 0;       // real seconds since start
  double timeScale = 1;
  double fixedDeltaTime = 0.02;
  double fixedTime = 0;  // scaled time of the last fixed step
  long frameCount = 0;
  int targetFrameRate = 60;  // 0 or less: as fast as possible
  int vSyncCount = 0;
  bool neverSleep = false;  // keep the screen from dimming while the game runs
  // Frames per second presented while nothing changes on the screen but slow idle motion
  // (Renderable::slowIdleMotion); every other change is presented at once. 0 or less: no
  // lower rate. Input and updates still run every frame.
  int idleFrameRate = 30;

  // Moves the clocks by one frame of `realSeconds`; returns the number of fixed steps due.
  int Advance(double realSeconds);

 private:
  double fixedAccumulator_ = 0;
};

}  // namespace koma::engine
