// One table between an enum and the names it has in files, error messages and reports.
//
// A data-facing enum declares its names once, next to the enum, as a constexpr table:
//   inline constexpr auto kClearModeNames =
//       MakeEnumNames<ClearMode>({{ClearMode::kColor, "color"}, {ClearMode::kNone, "none"}});
// and the loader (FromName), the writer of reports (Name) and the error listing the choices
// (List) all read that table, so a new value cannot be known to one and missing from another.
// Tables are small (a few dozen rows at most) and searched in order; the first row of a value
// gives its name, so later rows may add aliases for reading.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace koma::engine {

template <class E>
struct EnumName {
  E value{};
  std::string_view name;
};

enum class NameCase { kExact, kIgnore };  // how FromName compares

template <class E, size_t N>
class EnumNames {
 public:
  constexpr EnumNames(const EnumName<E> (&names)[N], NameCase nameCase) : nameCase_(nameCase) {
    for (size_t i = 0; i < N; ++i) names_[i] = names[i];
  }

  // The value's name, or `fallback` for a value the table does not hold.
  constexpr std::string_view Name(E value, std::string_view fallback = {}) const {
    for (const EnumName<E>& entry : names_)
      if (entry.value == value) return entry.name;
    return fallback;
  }

  constexpr std::optional<E> FromName(std::string_view name) const {
    for (const EnumName<E>& entry : names_)
      if (Same(entry.name, name)) return entry.value;
    return std::nullopt;
  }

  // "a, b, c": the names in table order, for "unknown x (a, b, c)" messages.
  std::string List() const {
    std::string out;
    for (const EnumName<E>& entry : names_) {
      if (!out.empty()) out += ", ";
      out += entry.name;
    }
    return out;
  }

 private:
  static constexpr char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
  constexpr bool Same(std::string_view a, std::string_view b) const {
    if (nameCase_ == NameCase::kExact) return a == b;
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
  }

  std::array<EnumName<E>, N> names_{};
  NameCase nameCase_;
};

// The enum is named, the row count is taken from the braced list.
template <class E, size_t N>
constexpr EnumNames<E, N> MakeEnumNames(const EnumName<E> (&names)[N], NameCase nameCase = NameCase::kExact) {
  return EnumNames<E, N>(names, nameCase);
}

}  // namespace koma::engine
