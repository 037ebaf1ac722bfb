// AnimatedParameters: what an animator animates. A target is a list of named float
// parameters, each with a default value; the animator finds them by id once (an index) and
// then reads and writes by index every frame. The animator knows nothing else of its target.
//
// A target lives on the same scene object as its Animator (or is handed to it). When its list
// of parameters changes (a model loaded again), `parameterLayoutVersion` moves and the
// animator finds its parameters again.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace koma::engine {

class AnimatedParameters {
 public:
  virtual ~AnimatedParameters() = default;

  virtual int ParameterIndex(std::string_view id) const = 0;  // -1: no such parameter
  virtual float ParameterValue(int index) const = 0;
  virtual float ParameterDefault(int index) const = 0;
  // The target may limit the value (a model clamps it to the parameter's range).
  virtual void SetParameterValue(int index, float value) = 0;
  virtual uint64_t parameterLayoutVersion() const = 0;

  // By id: false / nothing when the target has no such parameter.
  bool Set(std::string_view id, float value) {
    const int index = ParameterIndex(id);
    if (index < 0) return false;
    SetParameterValue(index, value);
    return true;
  }
  std::optional<float> Get(std::string_view id) const {
    const int index = ParameterIndex(id);
    if (index < 0) return std::nullopt;
    return ParameterValue(index);
  }
};

}  // namespace koma::engine
