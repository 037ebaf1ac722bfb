// The database key derivation of the encryption codec (PBKDF2-HMAC-SHA1 over the key text and
// the file's 16-byte salt), done here so that a key derived once per file and process can be
// handed to the codec in its raw form and the costly derivation is not repeated on every open.
// The derived keys and the salts chosen for new files live in this process's memory only: they
// are never written to disk or logged. Safe to call from any thread, so that a worker can derive
// the keys before the main thread opens the files.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace koma::game {

using KeySalt = std::array<uint8_t, 16>;

// PBKDF2-HMAC-SHA1 of `password` and `salt` with `iterations` rounds, `outLength` bytes.
std::string Pbkdf2HmacSha1(std::string_view password, std::string_view salt, int iterations, size_t outLength);

// The codec's raw key with its salt, "x'…'" (64 hex digits of key, then 32 of salt), for
// `keyText` and the database at `file`: the salt is the file's own (its first 16 bytes) when it
// has one, else the one a new file there is given, chosen at random once per path and process,
// so that a key derived ahead for a file not yet made is the one its first open uses. Only the
// first call for a key text and salt pays for the derivation.
std::string CodecKeyFor(std::string_view keyText, const std::filesystem::path& file);

// The lowercase hexadecimal text of `length` bytes (keys, salts, digests).
std::string HexOf(const uint8_t* bytes, size_t length);

// How many keys this process has derived so far (each costs tens of milliseconds).
size_t DerivedKeyCount();

}  // namespace koma::game
