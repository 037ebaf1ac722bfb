// Shared by the video tests: small clips made with the ffmpeg command-line tool, whose frames
// say which they are (the top half's grey level grows by a step per frame; the bottom half is
// white, so a picture upside down shows), with a 440 Hz tone as sound.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/texture.h"

namespace koma::engine::testing {

// How a clip is encoded: container extension and ffmpeg codec options.
struct ClipCodecs {
  const char* name;
  const char* extension;  // ".mp4", ".webm"
  const char* videoOptions;
  const char* audioOptions;
};

inline const ClipCodecs kH264Aac{"H264Aac", ".mp4", "-c:v libx264 -crf 10 -pix_fmt yuv420p", "-c:a aac"};
inline const ClipCodecs kVp9Opus{"Vp9Opus", ".webm", "-c:v libvpx-vp9 -crf 10 -b:v 0 -pix_fmt yuv420p", "-c:a libopus"};

struct ClipShape {
  int width = 160, height = 90;
  int fps = 30;
  double seconds = 0.5;
  bool sound = true;
  double soundDelay = 0;  // seconds the sound starts after the pictures
};

// Which frame a texture shows, from its top half's grey level (the limited-range luma 16 + 12k
// of frame k, about 14k in full-range RGB); -1 when it holds no frame.
inline int FrameShown(const Texture& texture) {
  if (texture.width() == 0) return -1;
  const float grey = texture.GetPixel(texture.width() / 2, texture.height() / 4).r * 255.0f;
  return static_cast<int>(std::lround(grey * 219.0 / 255.0 / 12.0));
}

// Whether the bottom half is the white it should be (the picture is not upside down).
inline bool BottomIsWhite(const Texture& texture) {
  return texture.GetPixel(texture.width() / 2, texture.height() * 3 / 4).r > 0.9f;
}

// Encodes a clip into `file`; fails the test when ffmpeg fails.
inline void MakeClip(const std::filesystem::path& file, const ClipCodecs& codecs, const ClipShape& shape = {}) {
  std::filesystem::create_directories(file.parent_path());
  const std::string size = std::to_string(shape.width) + "x" + std::to_string(shape.height);
  std::string command = "ffmpeg -nostdin -loglevel error -y -f lavfi -i \"color=c=black:s=" + size +
                        ":r=" + std::to_string(shape.fps) + ":d=" + std::to_string(shape.seconds) +
                        ",format=yuv420p,geq=lum='if(lt(Y,H/2),16+12*N,235)':cb=128:cr=128\"";
  if (shape.sound) {
    if (shape.soundDelay > 0) command += " -itsoffset " + std::to_string(shape.soundDelay);
    command += " -f lavfi -i \"sine=frequency=440:sample_rate=48000:duration=" + std::to_string(shape.seconds) + "\"";
  }
  command += std::string(" ") + codecs.videoOptions;
  if (shape.sound) command += std::string(" ") + codecs.audioOptions;
  command += " \"" + file.string() + "\"";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

}  // namespace koma::engine::testing
