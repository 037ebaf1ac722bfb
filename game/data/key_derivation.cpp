// PBKDF2 as the database codec uses it to turn a key text into the 256-bit cipher key (from
// the crypto library the codec itself links), the per-process cache of derived keys and the
// salts of files not made yet.
#include "game/data/key_derivation.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

#include "game/data/sql_connection.h"

namespace koma::game {
namespace {

constexpr int kCodecIterations = 64000;  // the codec's default derivation rounds
constexpr size_t kCodecKeyLength = 32;

// The first 16 bytes of an existing database file: the codec's salt.
std::optional<KeySalt> ReadSalt(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  KeySalt salt{};
  if (!in.read(reinterpret_cast<char*>(salt.data()), std::streamsize(salt.size()))) return std::nullopt;
  return salt;
}

// What this process has derived and chosen, behind one lock.
class KeyCache {
 public:
  // The salt a new file at `file` is given: the same for every call of this process.
  KeySalt NewFileSalt(const std::filesystem::path& file) {
    std::lock_guard lock(mutex_);
    const std::filesystem::path key = std::filesystem::absolute(file).lexically_normal();
    if (auto known = newFileSalts_.find(key); known != newFileSalts_.end()) return known->second;
    KeySalt salt{};
    if (RAND_bytes(salt.data(), int(salt.size())) != 1)
      throw DataServiceError("The system gives no random bytes for the salt of " + file.string());
    return newFileSalts_[key] = salt;
  }

  // The derived key of `keyText` and `salt` in hexadecimal, derived on the first call only (under
  // the lock, so that a second caller waits for it rather than deriving it again).
  std::string KeyHex(std::string_view keyText, const KeySalt& salt) {
    std::lock_guard lock(mutex_);
    std::string& hex = derived_[{std::string(keyText), salt}];
    if (hex.empty()) {
      const std::string key =
          Pbkdf2HmacSha1(keyText, std::string_view(reinterpret_cast<const char*>(salt.data()), salt.size()),
                         kCodecIterations, kCodecKeyLength);
      hex = HexOf(reinterpret_cast<const uint8_t*>(key.data()), key.size());
    }
    return hex;
  }

  size_t DerivedCount() {
    std::lock_guard lock(mutex_);
    return derived_.size();
  }

  static KeyCache& Process() {
    static KeyCache cache;
    return cache;
  }

 private:
  std::mutex mutex_;
  std::map<std::pair<std::string, KeySalt>, std::string> derived_;
  std::map<std::filesystem::path, KeySalt> newFileSalts_;
};

}  // namespace

std::string Pbkdf2HmacSha1(std::string_view password, std::string_view salt, int iterations, size_t outLength) {
  std::string out(outLength, '\0');
  const int ok =
      PKCS5_PBKDF2_HMAC_SHA1(password.data(), static_cast<int>(password.size()),
                             reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                             iterations, static_cast<int>(outLength), reinterpret_cast<unsigned char*>(out.data()));
  return ok == 1 ? out : std::string();
}

std::string HexOf(const uint8_t* bytes, size_t length) {
  static const char* hex = "0123456789abcdef";
  std::string text;
  for (size_t i = 0; i < length; ++i) {
    text += hex[bytes[i] >> 4];
    text += hex[bytes[i] & 15];
  }
  return text;
}

std::string CodecKeyFor(std::string_view keyText, const std::filesystem::path& file) {
  KeyCache& cache = KeyCache::Process();
  std::error_code ec;
  const bool hasSalt = std::filesystem::file_size(file, ec) >= sizeof(KeySalt) && !ec;
  std::optional<KeySalt> salt = hasSalt ? ReadSalt(file) : std::nullopt;
  if (!salt) salt = cache.NewFileSalt(file);
  return "x'" + cache.KeyHex(keyText, *salt) + HexOf(salt->data(), salt->size()) + "'";
}

size_t DerivedKeyCount() { return KeyCache::Process().DerivedCount(); }

}  // namespace koma::game
