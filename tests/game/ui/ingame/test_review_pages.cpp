// The backlog's page arithmetic over text numbers S..T with P lines per page, and the reading
// of a typed page number.
#include <gtest/gtest.h>

#include <climits>

#include "game/ui/ingame/director_review_main_ctrl.h"

namespace koma::game {
namespace {

using review_pages::Clamp;
using review_pages::LastPage;
using review_pages::LinesOfPage;
using review_pages::ReadTyped;

struct PageCase {
  int textNo, start, perPage, page;
  int lastPage, count, first, last;
};

TEST(ReviewPages, LastPageAndLinesOfEachPage) {
  const PageCase cases[] = {
      {0, 0, 12, 1, 1, 1, 0, 0},                                 // the first line alone
      {11, 0, 12, 1, 1, 12, 0, 11},                              // one full page
      {12, 0, 12, 1, 2, 12, 0, 11},                              // the first of two pages
      {12, 0, 12, 2, 2, 1, 12, 12},                              // the second holds only line 12
      {24, 0, 12, 3, 3, 1, 24, 24},                              // three pages, the last with one line
      {24, 0, 12, 2, 3, 12, 12, 23},                             // the page before it
      {30, 10, 12, 1, 2, 12, 10, 21},                            // a backlog starting at line 10
      {30, 10, 12, 2, 2, 9, 22, 30},  {6, 0, 5, 2, 2, 2, 5, 6},  // another page size
      {4, 0, 1, 5, 5, 1, 4, 4},                                  // one line per page
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE("T " + std::to_string(c.textNo) + " S " + std::to_string(c.start) + " P " + std::to_string(c.perPage) +
                 " page " + std::to_string(c.page));
    EXPECT_EQ(LastPage(c.textNo, c.start, c.perPage), c.lastPage);
    const std::array<int, 3> expected{c.count, c.first, c.last};
    EXPECT_EQ(LinesOfPage(c.page, c.textNo, c.start, c.perPage), expected);
  }
}

TEST(ReviewPages, PagesFollowEachOtherWithoutGapsUpToTheCurrentLine) {
  for (int perPage : {1, 5, 12})
    for (int textNo : {0, 1, 11, 12, 13, 59, 60, 99999}) {
      int next = 0;
      const int lastPage = LastPage(textNo, 0, perPage);
      for (int page = 1; page <= lastPage; ++page) {
        const auto [count, first, last] = LinesOfPage(page, textNo, 0, perPage);
        ASSERT_EQ(first, next) << "P " << perPage << " T " << textNo << " page " << page;
        ASSERT_EQ(last - first + 1, count);
        ASSERT_GE(count, 1);
        ASSERT_LE(count, perPage);
        next = last + 1;
      }
      EXPECT_EQ(next, textNo + 1) << "P " << perPage << " T " << textNo;
    }
}

TEST(ReviewPages, ARequestedPageIsBroughtIntoTheBacklog) {
  const int cases[][3] = {{0, 3, 1}, {-5, 3, 1}, {1, 3, 1}, {2, 3, 2}, {3, 3, 3}, {4, 3, 3}, {INT_MAX, 3, 3}};
  for (const auto& [page, lastPage, clamped] : cases) EXPECT_EQ(Clamp(page, lastPage), clamped) << page;
}

TEST(ReviewPages, ATypedPageIsADecimalIntegerAndNothingElse) {
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"3", 3},
      {"0", 0},
      {"-5", -5},
      {"+7", 7},
      {"007", 7},
      {"99999999999999999999", INT_MAX},
      {"-99999999999999999999", INT_MIN},
      {"2147483648", INT_MAX},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"+-3", std::nullopt},
      {"--3", std::nullopt},
      {"3a", std::nullopt},
      {"a3", std::nullopt},
      {" 3", std::nullopt},
      {"3.5", std::nullopt},
      {"三", std::nullopt},
  };
  for (const auto& [typed, page] : cases) EXPECT_EQ(ReadTyped(typed), page) << '"' << typed << '"';
}

}  // namespace
}  // namespace koma::game
