// Named fields of components, visited one by one: the scene loader sets them from scene files,
// the state report writes them out. A component lists its public fields once, in Reflect().
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/math.h"

namespace koma::engine {

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void Field(std::string_view name, bool& value) = 0;
  virtual void Field(std::string_view name, int& value) = 0;
  virtual void Field(std::string_view name, float& value) = 0;
  virtual void Field(std::string_view name, double& value) = 0;
  virtual void Field(std::string_view name, std::string& value) = 0;
  virtual void Field(std::string_view name, Vec2& value) = 0;
  virtual void Field(std::string_view name, Vec3& value) = 0;
  virtual void Field(std::string_view name, Color& value) = 0;
  virtual void Field(std::string_view name, Rect& value) = 0;
  virtual void Field(std::string_view name, std::vector<int>& value) = 0;
  virtual void Field(std::string_view name, std::vector<float>& value) = 0;
  virtual void Field(std::string_view name, std::vector<std::string>& value) = 0;

  // Fields of other integer-like types (long, enums stored as int) go through a copy.
  template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, int> &&
           !std::is_same_v<T, bool>) void Field(std::string_view name, T& value) {
    int copy = static_cast<int>(value);
    Field(name, copy);
    value = static_cast<T>(copy);
  }
};

// Parses the text form a scene file uses for each field type: "1.5", "true", "1 2 3",
// "#RRGGBB" / "#RRGGBBAA" or "r g b a", lists separated by commas. Returns false on bad text.
bool ParseField(std::string_view text, bool& out);
bool ParseField(std::string_view text, int& out);
bool ParseField(std::string_view text, float& out);
bool ParseField(std::string_view text, double& out);
bool ParseField(std::string_view text, std::string& out);
bool ParseField(std::string_view text, Vec2& out);
bool ParseField(std::string_view text, Vec3& out);
bool ParseField(std::string_view text, Color& out);
bool ParseField(std::string_view text, Rect& out);
bool ParseField(std::string_view text, std::vector<int>& out);
bool ParseField(std::string_view text, std::vector<float>& out);
bool ParseField(std::string_view text, std::vector<std::string>& out);

}  // namespace koma::engine
