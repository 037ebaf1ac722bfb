// Fuzz target: the story compiler on any source text. A story that compiles must dump to a
// source that compiles again to the very same rows, so a round trip may never lose a value.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>

#include "tools/story/story_compiler.h"
#include "tools/story/story_dumper.h"

namespace {

bool SameValue(const koma::game::SqlValue& a, const koma::game::SqlValue& b) {
  if (a.index() != b.index()) return false;
  if (const double* x = std::get_if<double>(&a)) {
    const double y = std::get<double>(b);
    return *x == y || (*x != *x && y != y);  // NaN dumps as NaN
  }
  return a == b;
}

bool SameRows(const koma::tools::Story& a, const koma::tools::Story& b) {
  for (size_t t = 0; t < a.rows.size(); ++t) {
    if (a.rows[t].size() != b.rows[t].size()) return false;
    for (size_t r = 0; r < a.rows[t].size(); ++r) {
      const auto &x = a.rows[t][r].values, &y = b.rows[t][r].values;
      if (x.size() != y.size()) return false;
      for (size_t c = 0; c < x.size(); ++c)
        if (!SameValue(x[c], y[c])) return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace koma::tools;
  const CompileResult first = CompileStory({{"fuzz.story", std::string(reinterpret_cast<const char*>(data), size)}});
  if (!first.errors.empty()) return 0;
  std::vector<Diagnostic> dumpErrors;
  const std::string source = DumpStory(first.story, dumpErrors);
  if (!dumpErrors.empty()) return 0;  // rows the source format cannot hold are refused, not lost
  const CompileResult second = CompileStory({{"dump.story", source}});
  if (!second.errors.empty() || !SameRows(first.story, second.story)) std::abort();
  return 0;
}
