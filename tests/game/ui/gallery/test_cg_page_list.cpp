// A gallery cell's page list: written in unlocking order, its count read back, and lists that
// a damaged collection could give (a count that does not parse or claims more pages than the
// list holds) read without going past their pieces.
#include <gtest/gtest.h>

#include "game/data/story/dialog_markers.h"
#include "game/ui/gallery/cg_page_list.h"

namespace koma::game {
namespace {

CGCollectionInfo Unlocked(const std::string& name) { return {0, name, 0, name.substr(name.size() - 1)}; }

TEST(CGPageList, PagesFollowTheOrderTheyWereUnlocked) {
  const std::string list = CGPageList({Unlocked("ev_0c"), Unlocked("ev_0a")});
  EXPECT_EQ(list, "2_c_a_");
  const std::vector<std::string> pieces = SplitAt(list, '_');
  EXPECT_EQ(pieces, (std::vector<std::string>{"2", "c", "a", ""}));
  EXPECT_EQ(UnlockedPageCount(pieces), 2);
  EXPECT_EQ(CGPageList({}), "");
}

struct CountCase {
  const char* list;
  int count;
};

class PageCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(PageCounts, TheCountNeverReachesPastTheList) {
  EXPECT_EQ(UnlockedPageCount(SplitAt(GetParam().list, '_')), GetParam().count) << GetParam().list;
}

INSTANTIATE_TEST_SUITE_P(Lists, PageCounts,
                         ::testing::Values(CountCase{"1_b_", 1}, CountCase{"9_a_b_", 3}, CountCase{"x_a_", 0},
                                           CountCase{"", 0}, CountCase{"-2_a_", 0}, CountCase{"3", 0}));

TEST(CGPageList, TheStemDropsThePageCharacter) {
  EXPECT_EQ(CGNameStem("ev_12b"), "ev_12");
  EXPECT_EQ(CGNameStem(""), "");
}

}  // namespace
}  // namespace koma::game
