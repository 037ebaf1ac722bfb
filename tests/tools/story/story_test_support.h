// Helpers for the story tool tests: compiling source texts and comparing stories row by row.
#pragma once

#include <gtest/gtest.h>

#include <sstream>

#include "tools/story/story_compiler.h"
#include "tools/story/story_dumper.h"

namespace koma::tools::testing {

inline CompileResult Compile(std::vector<SourceFile> files) { return CompileStory(files); }

inline std::string Errors(const std::vector<Diagnostic>& errors) {
  std::string out;
  for (const auto& e : errors) out += e.ToString() + "\n";
  return out;
}

// The rows of a story as text, one line per row, for comparisons that show what differs.
inline std::string RowsText(const Story& story) {
  std::ostringstream out;
  for (size_t t = 0; t < story.rows.size(); ++t)
    for (const auto& row : story.rows[t]) {
      out << StoryTables()[t].table.name;
      for (const auto& v : row.values) {
        out << " | ";
        std::visit(
            [&](const auto& x) {
              using T = std::decay_t<decltype(x)>;
              if constexpr (std::is_same_v<T, std::monostate>) out << "NULL";
              else if constexpr (std::is_same_v<T, int64_t>) out << "i" << x;
              else if constexpr (std::is_same_v<T, double>) {
                char buf[64];
                std::snprintf(buf, sizeof buf, "r%a", x);
                out << buf;
              } else if constexpr (std::is_same_v<T, std::string>) out << "t[" << x << "]";
              else out << "blob" << x.size();
            },
            v);
      }
      out << "\n";
    }
  return out.str();
}

// Dumps `story`, compiles the dump and expects the same rows in every table.
inline void ExpectRoundTrip(const Story& story) {
  std::vector<Diagnostic> dumpErrors;
  std::string source = DumpStory(story, dumpErrors);
  ASSERT_TRUE(dumpErrors.empty()) << Errors(dumpErrors);
  auto rebuilt = CompileStory({{"dump.story", source}});
  ASSERT_TRUE(rebuilt.errors.empty()) << Errors(rebuilt.errors) << "\n" << source;
  EXPECT_EQ(RowsText(rebuilt.story), RowsText(story)) << source;
}

}  // namespace koma::tools::testing
