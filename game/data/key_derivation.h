// The database key derivation of the encryption codec (PBKDF2-HMAC-SHA1 over the key text and
// the file's 16-byte salt), done here so that a key derived once per file and process can be
// handed to the codec in its raw form and the costly derivation is not repeated on every open.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace koma::game {

using KeySalt = std::array<uint8_t, 16>;

// PBKDF2-HMAC-SHA1 of `password` and `salt` with `iterations` rounds, `outLength` bytes.
std::string Pbkdf2HmacSha1(std::string_view password, std::string_view salt, int iterations, size_t outLength);

// The codec's raw-key text "x'…'" (64 hex digits) for `keyText` and a file's salt, derived with
// the codec's default parameters. Derived keys are kept for the life of the process, so only the
// first open of a file pays for the derivation.
std::string RawKeyFor(std::string_view keyText, const KeySalt& salt);

}  // namespace koma::game
