#pragma once
// PBKDF2 with HMAC-SHA256 (RFC 8018), the key derivation of the stored
// password hashes. The login derives one key of 100,000 rounds at every
// start: the HMAC's inner and outer key blocks are hashed once, so that each
// round costs two SHA-256 blocks and no allocation, a quarter of what a
// general HMAC takes. Where the processor has SHA instructions (x86-64), the
// blocks are hashed with them, and the rounds run without the digests leaving
// the processor's registers (a quarter less time than a block at a time).

#include <QByteArray>

namespace core::pbkdf2 {

// The first keyBytes bytes of the key derived from password and salt in the
// given number of rounds (at least 1).
QByteArray sha256(const QByteArray& password, const QByteArray& salt, int rounds, int keyBytes);

// Tests: the portable block function even where the processor's would do.
void usePortable(bool portable);

}  // namespace core::pbkdf2
