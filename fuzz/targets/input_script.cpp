// Fuzz target: a headless run's input script of any content.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/backends/headless/condition_aliases.h"
#include "engine/backends/headless/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace koma::engine::headless;
  InputScript script;
  std::string error;
  const bool ok = InputScript::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.jsonl",
                                     ConditionAliases{}, script, error);
  if (!ok && error.rfind("fuzz.jsonl:", 0) != 0) std::abort();  // every refusal names its line
  return 0;
}
