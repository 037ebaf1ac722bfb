// The key-value store kept as one JSON file, rewritten atomically on every change.
#include "engine/core/kv_store.h"

#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/assets.h"

namespace koma::engine {

// Keeps typed values in a map and mirrors them to a JSON file: Open replaces the map with the
// file's contents, the getters read the map alone, and each setter changes it and then calls Save,
// which writes the whole map out again. Before Open the path is empty and changes stay in memory.
// A file that parses to something other than an object is renamed, and the store starts empty.
void KeyValueStore::Open(std::filesystem::path file) {
  file_ = std::move(file);
  values_.clear();
  auto bytes = ReadFileBytes(file_);
  if (!bytes) return;
  auto doc = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
  if (!doc.is_object()) {
    // Keep a damaged store for inspection instead of overwriting it with an empty one.
    std::error_code ec;
    std::filesystem::rename(file_, std::filesystem::path(file_) += ".damaged", ec);
    return;
  }
  for (auto& [key, value] : doc.items()) {
    // Integers are tested first because is_number() is true for them as well. Booleans, nulls,
    // arrays and nested objects are not loaded, so the next Save leaves them out.
    if (value.is_number_integer()) values_[key] = value.get<int>();
    else if (value.is_number()) values_[key] = value.get<float>();
    else if (value.is_string()) values_[key] = value.get<std::string>();
  }
}

int KeyValueStore::GetInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  // Types are not converted: after SetInt("n", 3), GetFloat("n", 1) returns 1.
  if (auto* v = std::get_if<int>(&it->second)) return *v;
  return fallback;
}

float KeyValueStore::GetFloat(const std::string& key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* v = std::get_if<float>(&it->second)) return *v;
  return fallback;
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* v = std::get_if<std::string>(&it->second)) return *v;
  return fallback;
}

void KeyValueStore::SetInt(const std::string& key, int value) {
  values_[key] = value;
  Save();
}
void KeyValueStore::SetFloat(const std::string& key, float value) {
  values_[key] = value;
  Save();
}
void KeyValueStore::SetString(const std::string& key, const std::string& value) {
  values_[key] = value;
  Save();
}

void KeyValueStore::DeleteKey(const std::string& key) {
  // erase returns 0 for an absent key, which spares a rewrite of the file.
  if (values_.erase(key)) Save();
}

void KeyValueStore::DeleteAll() {
  values_.clear();
  Save();
}

void KeyValueStore::Save() {
  if (file_.empty()) return;
  nlohmann::json doc = nlohmann::json::object();
  for (auto& [key, value] : values_) std::visit([&, &k = key](auto& v) { doc[k] = v; }, value);
  WriteFileAtomically(file_, doc.dump(1));
}

}  // namespace koma::engine
