// Runs a fuzz target over files instead of under the fuzzer: every file named, and every file
// of every folder named (in name order), is one input. Builds without the fuzzer use it to run
// the seed corpora and any crash file a fuzzing run left, as ordinary tests.
//   koma_fuzz_NAME FILE_OR_FOLDER...
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/core/assets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  std::vector<fs::path> inputs;
  for (int i = 1; i < argc; ++i) {
    std::error_code ec;
    if (fs::is_directory(argv[i], ec)) {
      for (const auto& entry : fs::directory_iterator(argv[i], ec))
        if (entry.is_regular_file(ec)) inputs.push_back(entry.path());
    } else {
      inputs.push_back(argv[i]);
    }
  }
  std::sort(inputs.begin(), inputs.end());
  if (inputs.empty()) {
    std::fprintf(stderr, "%s: no inputs to run\n", argc > 0 ? argv[0] : "fuzz target");
    return 2;
  }
  for (const fs::path& input : inputs) {
    std::string why;
    const auto bytes = koma::engine::ReadFileBytes(input, koma::engine::kMaxFileBytes, &why);
    if (!bytes) {
      std::fprintf(stderr, "%s %s\n", input.c_str(), why.c_str());
      return 2;
    }
    LLVMFuzzerTestOneInput(bytes->data(), bytes->size());
  }
  std::printf("%zu inputs ran clean\n", inputs.size());
  return 0;
}
