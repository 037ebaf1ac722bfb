// JSON asset reading: syntax errors located by line and column, content faults by place.
#include "engine/anim/json_reader.h"

#include <cmath>

#include "engine/core/source_error.h"

namespace koma::engine {
namespace {

// Turns asset text into a JSON document and hands loaders checked values from it. Syntax faults
// come back as an empty result with a located message, while content faults are thrown as
// JsonFormatError carrying a place string. Loaders grow that string with JsonPlace as they
// descend, and FormatJsonError joins it to the source name at the end. The keyed readers look a
// member up, then leave the kind check to their single-value overloads.
std::string KindName(const nlohmann::json& value) { return value.type_name(); }

}  // namespace

std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string_view source, std::string* error) {
  try {
    // Malformed text and numbers too big for a double arrive as two different exception types, and
    // only the first carries a byte position, hence the two handlers.
    return nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::parse_error& e) {
    // The parser counts the byte it stopped at from 1; point at that byte.
    const size_t offset = e.byte > 0 ? e.byte - 1 : 0;
    std::string message = e.what();
    // The library's text starts with its own "[json.exception.parse_error.101] parse error at
    // line L, column C: "; keep only what follows, the place is given in our own form.
    if (auto colon = message.find(": "); colon != std::string::npos) message = message.substr(colon + 2);
    // A null `error` is allowed; the caller then learns of the failure from the empty result
    // alone.
    if (error)
      *error = FormatSourceError(PosAt(std::string(source), text, static_cast<std::ptrdiff_t>(offset)), message);
    return std::nullopt;
  } catch (const nlohmann::json::out_of_range& e) {
    // A number beyond a double's range ("number overflow parsing '1e999'"): the library gives
    // the number but not its place, which is where the number first stands in the text.
    const std::string message = e.what();
    // Takes what lies between the first and last quote: '1e999' gives 1e999.
    const size_t quote = message.find('\'');
    const std::string number =
        quote == std::string::npos ? "" : message.substr(quote + 1, message.rfind('\'') - quote - 1);
    // Searching for an empty string would match at offset 0 and blame the start of the file, so
    // without a number only the source is named.
    const size_t at = number.empty() ? std::string_view::npos : text.find(number);
    const std::string what = "the number " + number + " is too large";
    if (error)
      *error = FormatSourceError(at == std::string_view::npos
                                     ? SourcePos{std::string(source)}
                                     : PosAt(std::string(source), text, static_cast<std::ptrdiff_t>(at)),
                                 what);
    return std::nullopt;
  }
}

// A fault at the document's root has an empty place, which is left out together with its colon.
std::string FormatJsonError(std::string_view source, const JsonFormatError& fault) {
  return FormatSourceError({std::string(source)},
                           fault.where().empty() ? fault.what() : fault.where() + ": " + fault.what());
}

// Starting from the empty root, "layers", then 1, then "clip" build "layers", "layers[1]" and
// "layers[1].clip".
std::string JsonPlace(const std::string& where, const char* key) { return where.empty() ? key : where + "." + key; }
std::string JsonPlace(const std::string& where, size_t index) { return where + "[" + std::to_string(index) + "]"; }

// The kind is checked first because find on a non-object just reports nothing found, which would
// read as a missing key. The result refers into `object`, so the document must outlive it.
const nlohmann::json& RequireMember(const nlohmann::json& object, const char* key, const std::string& where) {
  if (!object.is_object()) throw JsonFormatError(where, "expected an object, found " + KindName(object));
  auto it = object.find(key);
  if (it == object.end()) throw JsonFormatError(where, std::string("missing \"") + key + "\"");
  return *it;
}

const nlohmann::json& RequireArray(const nlohmann::json& value, const std::string& where) {
  if (!value.is_array()) throw JsonFormatError(where, "expected an array, found " + KindName(value));
  return value;
}

// Whole numbers pass too, so 1 is as good as 1.0.
float ReadFloat(const nlohmann::json& value, const std::string& where) {
  if (!value.is_number()) throw JsonFormatError(where, "expected a number, found " + KindName(value));
  const double v = value.get<double>();
  if (!std::isfinite(v)) throw JsonFormatError(where, "the number is not finite");
  return static_cast<float>(v);
}

// The fallback covers only an absent key. A member that is present but null still throws, with the
// key added to the place.
float ReadFloat(const nlohmann::json& object, const char* key, const std::string& where, float fallback) {
  auto it = object.find(key);
  return it == object.end() ? fallback : ReadFloat(*it, JsonPlace(where, key));
}

// The test is on how the number is written: 3 passes, 3.0 is refused.
int ReadInt(const nlohmann::json& object, const char* key, const std::string& where, int fallback) {
  auto it = object.find(key);
  if (it == object.end()) return fallback;
  if (!it->is_number_integer()) throw JsonFormatError(JsonPlace(where, key), "expected a whole number");
  return it->get<int>();
}

// Numbers do not stand in for booleans; 0 and 1 throw.
bool ReadBool(const nlohmann::json& value, const std::string& where) {
  if (!value.is_boolean()) throw JsonFormatError(where, "expected true or false, found " + KindName(value));
  return value.get<bool>();
}

bool ReadBool(const nlohmann::json& object, const char* key, const std::string& where, bool fallback) {
  auto it = object.find(key);
  return it == object.end() ? fallback : ReadBool(*it, JsonPlace(where, key));
}

std::string ReadString(const nlohmann::json& value, const std::string& where) {
  if (!value.is_string()) throw JsonFormatError(where, "expected a string, found " + KindName(value));
  return value.get<std::string>();
}

std::string ReadString(const nlohmann::json& object, const char* key, const std::string& where,
                       const std::string& fallback) {
  auto it = object.find(key);
  return it == object.end() ? fallback : ReadString(*it, JsonPlace(where, key));
}

}  // namespace koma::engine
