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

  bool operator==(const DateTime&) const = default;
};

}  // namespace koma::game
