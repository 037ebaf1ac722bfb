// Plain file names: one file inside a folder, never a way out of it.
#include <gtest/gtest.h>

#include "engine/core/paths.h"

namespace koma::engine {
namespace {

TEST(Paths, PlainFileNames) {
  for (const char* good : {"a", "title screen", "shot.1", "日本"}) EXPECT_TRUE(IsPlainFileName(good)) << good;
  for (const char* bad : {"", ".", "..", ".x", "a/b", "a\\b", "/abs"}) EXPECT_FALSE(IsPlainFileName(bad)) << bad;
  EXPECT_FALSE(IsPlainFileName(std::string_view("a\0b", 3)));
}

}  // namespace
}  // namespace koma::engine
