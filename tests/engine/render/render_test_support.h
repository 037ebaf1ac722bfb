// Shared by the render tests: small pictures made in code and a field visitor that records
// what a component reports.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/fields.h"

namespace koma::engine::testing {

// A smooth picture (gradients with a soft diagonal) that JPEG keeps well; alpha 255.
inline std::vector<uint8_t> GradientPixels(int width, int height) {
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
      p[0] = static_cast<uint8_t>(x * 255 / std::max(1, width - 1));
      p[1] = static_cast<uint8_t>(y * 255 / std::max(1, height - 1));
      p[2] = static_cast<uint8_t>((x + y) * 255 / std::max(1, width + height - 2));
      p[3] = 255;
    }
  return rgba;
}

// Every pixel different, alpha varying too: a lossless codec must keep each byte.
inline std::vector<uint8_t> NoisePixels(int width, int height) {
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  uint32_t state = 12345;
  for (auto& b : rgba) {
    state = state * 1664525u + 1013904223u;
    b = static_cast<uint8_t>(state >> 24);
  }
  return rgba;
}

// Records the fields a component writes, by name.
class RecordingVisitor : public FieldVisitor {
 public:
  using Value = std::variant<bool, int, float, double, std::string, Vec2, Vec3, Color, Rect, std::vector<int>,
                             std::vector<float>, std::vector<std::string>>;
  std::map<std::string, Value, std::less<>> fields;

  template <class T>
  const T& Get(std::string_view name) const {
    auto it = fields.find(name);
    if (it == fields.end()) throw std::runtime_error("no field " + std::string(name));
    return std::get<T>(it->second);
  }

  void Field(std::string_view n, bool& v) override { fields[std::string(n)] = v; }
  void Field(std::string_view n, int& v) override { fields[std::string(n)] = v; }
  void Field(std::string_view n, float& v) override { fields[std::string(n)] = v; }
  void Field(std::string_view n, double& v) override { fields[std::string(n)] = v; }
  void Field(std::string_view n, std::string& v) override { fields[std::string(n)] = v; }
  void Field(std::string_view n, Vec2& v) override { fields[std::string(n)] = v; }
  void Field(std::string_view n, Vec3& v) override { fields[std::string(n)] = v; }
  void Field(std::string_view n, Color& v) override { fields[std::string(n)] = v; }
  void Field(std::string_view n, Rect& v) override { fields[std::string(n)] = v; }
  void Field(std::string_view n, std::vector<int>& v) override { fields[std::string(n)] = v; }
  void Field(std::string_view n, std::vector<float>& v) override { fields[std::string(n)] = v; }
  void Field(std::string_view n, std::vector<std::string>& v) override { fields[std::string(n)] = v; }
};

}  // namespace koma::engine::testing
