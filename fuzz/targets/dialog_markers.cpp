// Fuzz target: the dialogue markers (scene, pass, end, jump) read from any dialogue text.
#include <cstdint>
#include <string_view>

#include "game/data/story/dialog_markers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)koma::game::ParseDialogMarker(text);
  (void)koma::game::MarkerProblem(text);
  (void)koma::game::ParseDecimalInt(text);
  (void)koma::game::ParseDecimalReal(text);
  (void)koma::game::WithoutLineBreaks(text);
  return 0;
}
