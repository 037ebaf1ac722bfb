// DateTime: local clock reading, formatting and parsing of the stored text form.
#include "game/data/date_time.h"

#include <cstdio>
#include <ctime>

namespace koma::game {

// Converts between the system clock, the fixed-width stored text and a display text per language.
// ToString pads with zeros to the 19-character layout that Parse demands back. The C calendar
// counts years from 1900 and months from 0, hence the offsets here.
DateTime DateTime::Now() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::string DateTime::ToString() const {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
  return text;
}

std::string DateTime::ToShortText(int langIdx) const {
  char text[64];
  const bool morning = hour < 12;
  // On the 12-hour clock 0 and 12 both show as 12, and 13 shows as 1.
  const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
  switch (langIdx) {
    case 0: std::snprintf(text, sizeof text, "%d/%d/%d %d:%02d", year, month, day, hour, minute); break;
    case 1:
      std::snprintf(text, sizeof text, "%d/%d/%d %s %02d:%02d", year, month, day, morning ? "上午" : "下午", hour12,
                    minute);
      break;
    case 3: std::snprintf(text, sizeof text, "%d/%02d/%02d %d:%02d", year, month, day, hour, minute); break;
    default:
      std::snprintf(text, sizeof text, "%d/%d/%d %d:%02d %s", month, day, year, hour12, minute, morning ? "AM" : "PM");
  }
  return text;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
  // Checking the length first keeps every index below within kPattern, which is also 19 characters
  // long.
  if (text.size() != 19) return std::nullopt;
  static constexpr std::string_view kPattern = "dddd-dd-dd dd:dd:dd";
  for (size_t i = 0; i < text.size(); ++i) {
    bool digit = text[i] >= '0' && text[i] <= '9';
    // A 'd' accepts one digit; other positions must match the pattern exactly.
    if (kPattern[i] == 'd' ? !digit : text[i] != kPattern[i]) return std::nullopt;
  }
  auto number = [&](size_t at, size_t length) {
    int n = 0;
    for (size_t i = at; i < at + length; ++i) n = n * 10 + (text[i] - '0');
    return n;
  };
  DateTime t{number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2), number(17, 2)};
  // Only upper bounds are needed for the time, since digits alone cannot give a negative number.
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour > 23 || t.minute > 59 || t.second > 59)
    return std::nullopt;
  return t;
}

}  // namespace koma::game
