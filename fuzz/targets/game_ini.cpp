// Fuzz target: a game.ini of any content.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  koma::engine::IniFile ini;
  std::string error;
  if (!ini.Parse(std::string_view(reinterpret_cast<const char*>(data), size), "game.ini", error) &&
      error.rfind("game.ini:", 0) != 0)
    std::abort();  // every refusal names its line
  for (const std::string& section : ini.Sections())
    for (const std::string& key : ini.Keys(section)) (void)ini.Get(section, key);
  return 0;
}
