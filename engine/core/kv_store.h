// The persistent key-value store: integers, floats and texts under string keys, kept in one
// file of the data directory. Every change is written at once and atomically (write a
// temporary file, then rename), so it survives restarts and a crash loses no earlier value.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace koma::engine {

class KeyValueStore {
 public:
  KeyValueStore() = default;  // in memory only until Open
  // Loads the store kept in `file`; an unreadable or damaged file starts empty and is kept
  // aside as file + ".damaged" rather than overwritten.
  void Open(std::filesystem::path file);

  bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
  int GetInt(const std::string& key, int fallback = 0) const;
  float GetFloat(const std::string& key, float fallback = 0) const;
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  void DeleteKey(const std::string& key);
  void DeleteAll();

 private:
  using Value = std::variant<int, float, std::string>;
  void Save();
  std::filesystem::path file_;
  std::map<std::string, Value> values_;
};

}  // namespace koma::engine
