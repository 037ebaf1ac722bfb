// PBKDF2 as the database codec uses it to turn a key text into the 256-bit cipher key (from
// the crypto library the codec itself links), plus the per-process cache of derived keys.
#include "game/data/key_derivation.h"

#include <openssl/evp.h>

#include <map>
#include <mutex>
#include <utility>

namespace koma::game {
namespace {

constexpr int kCodecIterations = 64000;  // the codec's default derivation rounds
constexpr size_t kCodecKeyLength = 32;

}  // namespace

std::string Pbkdf2HmacSha1(std::string_view password, std::string_view salt, int iterations, size_t outLength) {
  std::string out(outLength, '\0');
  const int ok =
      PKCS5_PBKDF2_HMAC_SHA1(password.data(), static_cast<int>(password.size()),
                             reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                             iterations, static_cast<int>(outLength), reinterpret_cast<unsigned char*>(out.data()));
  return ok == 1 ? out : std::string();
}

std::string RawKeyFor(std::string_view keyText, const KeySalt& salt) {
  static std::mutex mutex;
  static std::map<std::pair<std::string, KeySalt>, std::string> derived;
  std::lock_guard lock(mutex);
  auto& raw = derived[{std::string(keyText), salt}];
  if (raw.empty()) {
    std::string key = Pbkdf2HmacSha1(keyText, std::string_view(reinterpret_cast<const char*>(salt.data()), salt.size()),
                                     kCodecIterations, kCodecKeyLength);
    static const char* hex = "0123456789ABCDEF";
    raw = "x'";
    for (unsigned char c : key) {
      raw += hex[c >> 4];
      raw += hex[c & 15];
    }
    raw += "'";
  }
  return raw;
}

}  // namespace koma::game
