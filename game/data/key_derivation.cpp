// SHA-1, HMAC-SHA1 and PBKDF2 as the database codec uses them to turn a key text into the
// 256-bit cipher key, plus the per-process cache of derived keys.
#include "game/data/key_derivation.h"

#include <cstring>
#include <map>
#include <mutex>
#include <utility>

namespace koma::game {
namespace {

constexpr int kCodecIterations = 64000;  // the codec's default derivation rounds
constexpr size_t kCodecKeyLength = 32;

// SHA-1 state after absorbing whole 64-byte blocks.
struct Sha1 {
  uint32_t h[5] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};

  static uint32_t Rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

  void Block(const uint8_t* p) {
    uint32_t w[80];
    for (int i = 0; i < 16; ++i)
      w[i] = uint32_t(p[4 * i]) << 24 | uint32_t(p[4 * i + 1]) << 16 | uint32_t(p[4 * i + 2]) << 8 | p[4 * i + 3];
    for (int i = 16; i < 80; ++i) w[i] = Rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
    for (int i = 0; i < 80; ++i) {
      uint32_t f, k;
      if (i < 20) { f = (b & c) | (~b & d); k = 0x5A827999u; }
      else if (i < 40) { f = b ^ c ^ d; k = 0x6ED9EBA1u; }
      else if (i < 60) { f = (b & c) | (b & d) | (c & d); k = 0x8F1BBCDCu; }
      else { f = b ^ c ^ d; k = 0xCA62C1D6u; }
      uint32_t t = Rotl(a, 5) + f + e + k + w[i];
      e = d; d = c; c = Rotl(b, 30); b = a; a = t;
    }
    h[0] += a; h[1] += b; h[2] += c; h[3] += d; h[4] += e;
  }

  // Absorbs `tail` (the message after `absorbedBytes` already taken in whole blocks), pads it
  // and writes the 20-byte digest.
  void Finish(const uint8_t* tail, size_t tailLength, uint64_t absorbedBytes, uint8_t out[20]) {
    uint8_t buf[128] = {};
    while (tailLength >= 64) { Block(tail); tail += 64; tailLength -= 64; absorbedBytes += 64; }
    std::memcpy(buf, tail, tailLength);
    buf[tailLength] = 0x80;
    size_t total = tailLength + 9 <= 64 ? 64 : 128;
    uint64_t bits = (absorbedBytes + tailLength) * 8;
    for (int i = 0; i < 8; ++i) buf[total - 1 - i] = uint8_t(bits >> (8 * i));
    Block(buf);
    if (total == 128) Block(buf + 64);
    for (int i = 0; i < 5; ++i)
      for (int j = 0; j < 4; ++j) out[4 * i + j] = uint8_t(h[i] >> (24 - 8 * j));
  }
};

// HMAC-SHA1 with the key's inner and outer pad states computed once.
class HmacSha1 {
 public:
  explicit HmacSha1(std::string_view key) {
    uint8_t k[64] = {};
    if (key.size() > 64) {
      Sha1 s;
      s.Finish(reinterpret_cast<const uint8_t*>(key.data()), key.size(), 0, k);
    } else {
      std::memcpy(k, key.data(), key.size());
    }
    uint8_t pad[64];
    for (int i = 0; i < 64; ++i) pad[i] = k[i] ^ 0x36;
    inner_.Block(pad);
    for (int i = 0; i < 64; ++i) pad[i] = k[i] ^ 0x5c;
    outer_.Block(pad);
  }
  void Mac(const uint8_t* message, size_t length, uint8_t out[20]) const {
    uint8_t innerDigest[20];
    Sha1 in = inner_;
    in.Finish(message, length, 64, innerDigest);
    Sha1 out2 = outer_;
    out2.Finish(innerDigest, 20, 64, out);
  }

 private:
  Sha1 inner_, outer_;
};

}  // namespace

std::string Pbkdf2HmacSha1(std::string_view password, std::string_view salt, int iterations, size_t outLength) {
  HmacSha1 mac(password);
  std::string out;
  std::string first(salt);
  first.resize(salt.size() + 4);
  for (uint32_t blockIndex = 1; out.size() < outLength; ++blockIndex) {
    for (int i = 0; i < 4; ++i) first[salt.size() + i] = char(blockIndex >> (24 - 8 * i));
    uint8_t u[20], t[20];
    mac.Mac(reinterpret_cast<const uint8_t*>(first.data()), first.size(), u);
    std::memcpy(t, u, 20);
    for (int r = 1; r < iterations; ++r) {
      mac.Mac(u, 20, u);
      for (int i = 0; i < 20; ++i) t[i] ^= u[i];
    }
    out.append(reinterpret_cast<const char*>(t), std::min<size_t>(20, outLength - out.size()));
  }
  return out;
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
    for (unsigned char c : key) { raw += hex[c >> 4]; raw += hex[c & 15]; }
    raw += "'";
  }
  return raw;
}

}  // namespace koma::game
