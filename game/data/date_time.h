// Local date and time in whole seconds, stored in the databases as "yyyy-MM-dd HH:mm:ss".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace koma::game {

struct DateTime {
  int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;

  static DateTime MinValue() { return {}; }  // 0001-01-01 00:00:00
  static DateTime Now();                     // local time
  std::string ToString() const;              // "yyyy-MM-dd HH:mm:ss"
  // The stored form back; nothing when the text is not of that form.
  static std::optional<DateTime> Parse(std::string_view text);
  // The short date and short time (hours and minutes) as readers of the UI language `langIdx`
  // (0 simplified Chinese, 1 traditional Chinese, 2 English, 3 Japanese; others English)
  // usually write them: "2026/12/26 9:05", "2026/12/26 上午 09:05", "12/26/2026 9:05 AM",
  // "2026/12/26 9:05".
  std::string ToShortText(int langIdx) const;

  bool operator==(const DateTime&) const = default;
};

}  // namespace koma::game
