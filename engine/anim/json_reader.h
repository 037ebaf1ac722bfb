// Reading JSON asset files (animators, rigged models) with messages that say where a fault is:
// syntax errors name the file, line and column; faults in the content name the file and the
// place in the document ("layers[1].states[0].clip").
//
// Loaders throw JsonFormatError from their readers and catch it once at the top, where
// FormatJsonError turns it into the one-line message for the maker.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace koma::engine {

class JsonFormatError : public std::runtime_error {
 public:
  JsonFormatError(std::string where, const std::string& message)
      : std::runtime_error(message), where_(std::move(where)) {}
  const std::string& where() const { return where_; }

 private:
  std::string where_;
};

// Parses `text`; on a syntax error returns nothing and sets `error` to
// "SOURCE:LINE:COLUMN: message".
std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string_view source, std::string* error);
// "SOURCE: WHERE: message" for a fault found in the content.
std::string FormatJsonError(std::string_view source, const JsonFormatError& fault);

// Readers of one member or value; each throws JsonFormatError naming `where` when the value
// is absent (and has no fallback) or of the wrong kind.
const nlohmann::json& RequireMember(const nlohmann::json& object, const char* key, const std::string& where);
const nlohmann::json& RequireArray(const nlohmann::json& value, const std::string& where);
float ReadFloat(const nlohmann::json& value, const std::string& where);
float ReadFloat(const nlohmann::json& object, const char* key, const std::string& where, float fallback);
int ReadInt(const nlohmann::json& object, const char* key, const std::string& where, int fallback);
bool ReadBool(const nlohmann::json& value, const std::string& where);
bool ReadBool(const nlohmann::json& object, const char* key, const std::string& where, bool fallback);
std::string ReadString(const nlohmann::json& value, const std::string& where);
std::string ReadString(const nlohmann::json& object, const char* key, const std::string& where,
                       const std::string& fallback);

// "where.key" and "where[index]", for naming nested places.
std::string JsonPlace(const std::string& where, const char* key);
std::string JsonPlace(const std::string& where, size_t index);

}  // namespace koma::engine
