// The one form of maker-facing errors and the line and column found for a byte offset.
#include <gtest/gtest.h>

#include "engine/core/source_error.h"

namespace koma::engine {
namespace {

TEST(FormatSourceError, NamesThePlaceAsFarAsItIsKnown) {
  struct Case {
    SourcePos pos;
    const char* place;
    const char* error;
  };
  const Case cases[] = {
      {{"a/scene.xml", 12, 7}, "a/scene.xml:12:7", "a/scene.xml:12:7: bad"},
      {{"a/scene.xml", 12, 0}, "a/scene.xml:12", "a/scene.xml:12: bad"},
      {{"a/scene.xml", 0, 0}, "a/scene.xml", "a/scene.xml: bad"},
      {{"a/scene.xml", 0, 7}, "a/scene.xml", "a/scene.xml: bad"},  // a column without a line says nothing
      {{"", 3, 1}, "", "bad"},                                     // text read from memory has no place
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(FormatSourcePos(c.pos), c.place);
    EXPECT_EQ(FormatSourceError(c.pos, "bad"), c.error);
  }
}

TEST(LineAt, CountsLinesFromOneAndClampsOffsetsOutsideTheText) {
  const std::string_view text = "ab\ncd\n\nef";
  struct Case {
    std::ptrdiff_t offset;
    int line, column;
  };
  const Case cases[] = {
      {0, 1, 1},   {1, 1, 2}, {2, 1, 3},                                    // the newline belongs to the line it ends
      {3, 2, 1},   {4, 2, 2}, {6, 3, 1}, {7, 4, 1}, {8, 4, 2}, {-1, 1, 1},  // "no offset" from the XML reader
      {100, 4, 3},                                                          // past the end: the end of the last line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    EXPECT_EQ(LineAt(text, c.offset), c.line);
    const SourcePos pos = PosAt("f.json", text, c.offset);
    EXPECT_EQ(pos.file, "f.json");
    EXPECT_EQ(pos.line, c.line);
    EXPECT_EQ(pos.column, c.column);
  }
}

}  // namespace
}  // namespace koma::engine
