// Text forms of field values as scene files write them.
#include "engine/core/fields.h"

#include <charconv>
#include <cstdlib>
#include <string>

namespace koma::engine {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// Splits at commas or white space, skipping empty pieces.
std::vector<std::string_view> Split(std::string_view s, bool commasOnly = false) {
  // The pieces are views into the caller's text, so they stay usable only while that text lives.
  std::vector<std::string_view> parts;
  size_t start = 0;
  auto isSep = [&](char c) { return c == ',' || (!commasOnly && (c == ' ' || c == '\t')); };
  // The loop runs one step past the last character so that the final piece is cut too; testing i
  // first keeps s[i] from being read there. In "1, 2" the comma yields "1", the space yields an
  // empty piece that is dropped, and the end yields "2".
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || isSep(s[i])) {
      auto piece = Trim(s.substr(start, i - start));
      if (!piece.empty()) parts.push_back(piece);
      start = i + 1;
    }
  }
  return parts;
}

template <class T>
bool ParseNumber(std::string_view text, T& out) {
  text = Trim(text);
  // std::from_chars takes a minus sign but no plus, so "+5" is accepted by dropping the sign
  // first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up: for an int, "1.5" stops at the point and fails, as does a
  // value out of range. The output is written only after this test, so a failure leaves it alone.
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  out = value;
  return true;
}

template <size_t N>
bool ParseFloats(std::string_view text, float (&out)[N]) {
  auto parts = Split(text);
  // Too many numbers fail just as too few do. Elements before a bad piece are already written by
  // then, which is why callers pass a local array and copy it afterwards.
  if (parts.size() != N) return false;
  for (size_t i = 0; i < N; ++i)
    if (!ParseNumber(parts[i], out[i])) return false;
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

template <class T>
bool ParseList(std::string_view text, std::vector<T>& out) {
  // Values gather here first, so one bad piece leaves the caller's list as it was. Empty text
  // succeeds with an empty list, and "a,,b" gives two entries.
  std::vector<T> values;
  for (auto piece : Split(text, true)) {
    T v{};
    if (!ParseField(piece, v)) return false;
    values.push_back(std::move(v));
  }
  out = std::move(values);
  return true;
}

}  // namespace

bool ParseField(std::string_view text, bool& out) {
  text = Trim(text);
  if (text == "true" || text == "1") return out = true, true;
  if (text == "false" || text == "0") return out = false, true;
  return false;
}
bool ParseField(std::string_view text, int& out) { return ParseNumber(text, out); }
bool ParseField(std::string_view text, float& out) { return ParseNumber(text, out); }
bool ParseField(std::string_view text, double& out) { return ParseNumber(text, out); }
// Text is kept exactly, outer spaces included, and cannot fail; entries of a string list, however,
// arrive trimmed by Split.
bool ParseField(std::string_view text, std::string& out) {
  out = std::string(text);
  return true;
}
bool ParseField(std::string_view text, Vec2& out) {
  float v[2];
  if (!ParseFloats(text, v)) return false;
  out = {v[0], v[1]};
  return true;
}
bool ParseField(std::string_view text, Vec3& out) {
  float v[3];
  if (!ParseFloats(text, v)) return false;
  out = {v[0], v[1], v[2]};
  return true;
}
bool ParseField(std::string_view text, Rect& out) {
  float v[4];
  if (!ParseFloats(text, v)) return false;
  out = {v[0], v[1], v[2], v[3]};
  return true;
}
bool ParseField(std::string_view text, Color& out) {
  text = Trim(text);
  if (!text.empty() && text.front() == '#') {
    text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return false;
    // Alpha starts at 1 because the six-digit form fills only the first three channels.
    float channels[4] = {1, 1, 1, 1};
    // Each pair of digits is one channel: in "#FF8000", FF gives 255 / 255 = 1, 80 gives 128 /
    // 255, about 0.5, and 00 gives 0.
    for (size_t i = 0; i < text.size(); i += 2) {
      int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
      if (hi < 0 || lo < 0) return false;
      channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
  }
  // Plain numbers are taken as they are, without scaling or clamping, and alpha must be given.
  float v[4];
  if (!ParseFloats(text, v)) return false;
  out = {v[0], v[1], v[2], v[3]};
  return true;
}
bool ParseField(std::string_view text, std::vector<int>& out) { return ParseList(text, out); }
bool ParseField(std::string_view text, std::vector<float>& out) { return ParseList(text, out); }
bool ParseField(std::string_view text, std::vector<std::string>& out) { return ParseList(text, out); }

}  // namespace koma::engine
