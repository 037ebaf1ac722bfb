// Fuzz target: picture decoding (PNG and JPEG, whole and scaled down) of any bytes.
#include <cstdint>

#include "engine/render/texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (int scale : {1, 4}) {
    koma::engine::Texture texture;
    std::string error;
    (void)texture.LoadImage(data, size, &error, scale);
  }
  return 0;
}
