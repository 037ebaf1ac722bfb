// The enum-to-name table: names both ways, the case rule, aliases and the list of choices.
#include <gtest/gtest.h>

#include "engine/core/enum_names.h"

namespace koma::engine {
namespace {

enum class Fruit { kApple, kPear, kPlum, kFig };

// kFig is left out on purpose: a value without a row has no name.
constexpr auto kExact =
    MakeEnumNames<Fruit>({{Fruit::kApple, "apple"}, {Fruit::kPear, "pear"}, {Fruit::kPlum, "bigPlum"}});
constexpr auto kAnyCase = MakeEnumNames<Fruit>(
    {{Fruit::kApple, "Apple"}, {Fruit::kPear, "Pear"}, {Fruit::kPear, "Poire"}}, NameCase::kIgnore);

// Tables are read at compile time too (a header's inline table costs nothing at start-up).
static_assert(kExact.FromName("pear") == Fruit::kPear);
static_assert(kAnyCase.Name(Fruit::kApple) == "Apple");
static_assert(!kExact.FromName("fig"));

TEST(EnumNames, NamesRoundTripInTableOrder) {
  for (Fruit f : {Fruit::kApple, Fruit::kPear, Fruit::kPlum}) {
    SCOPED_TRACE(static_cast<int>(f));
    EXPECT_EQ(kExact.FromName(kExact.Name(f)), f);
  }
  EXPECT_EQ(kExact.Name(Fruit::kPlum), "bigPlum");
}

TEST(EnumNames, ReadsNamesByTheTablesCaseRule) {
  struct Case {
    std::string_view name;
    std::optional<Fruit> exact, anyCase;
  };
  const Case cases[] = {
      {"apple", Fruit::kApple, Fruit::kApple},
      {"APPLE", std::nullopt, Fruit::kApple},
      {"bigplum", std::nullopt, std::nullopt},  // kAnyCase has no plum at all
      {"bigPlum", Fruit::kPlum, std::nullopt},
      {"poire", std::nullopt, Fruit::kPear},  // a later row is an alias for reading
      {"", std::nullopt, std::nullopt},
      {"apples", std::nullopt, std::nullopt},  // no prefix matches
      {"appl", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(kExact.FromName(c.name), c.exact);
    EXPECT_EQ(kAnyCase.FromName(c.name), c.anyCase);
  }
}

TEST(EnumNames, AValueWithoutARowGivesTheFallback) {
  EXPECT_EQ(kExact.Name(Fruit::kFig), "");
  EXPECT_EQ(kExact.Name(Fruit::kFig, "?"), "?");
  EXPECT_EQ(kAnyCase.Name(Fruit::kPear, "?"), "Pear");  // the first row names the value, not the alias
}

TEST(EnumNames, ListsTheChoicesInTableOrder) {
  EXPECT_EQ(kExact.List(), "apple, pear, bigPlum");
  EXPECT_EQ(kAnyCase.List(), "Apple, Pear, Poire");
  EXPECT_EQ(MakeEnumNames<Fruit>({{Fruit::kFig, "fig"}}).List(), "fig");
}

}  // namespace
}  // namespace koma::engine
