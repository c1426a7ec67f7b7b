#pragma once
// Salted PBKDF2-SHA256 hashes of passwords, stored as one text:
// "pbkdf2-sha256$<iterations>$<salt, base64>$<key, base64>".

#include <QString>

namespace PasswordHash {

// A new hash of text with a fresh random salt.
QString make(const QString& text);

// True when text hashes to stored; false for an empty or malformed stored value.
bool matches(const QString& stored, const QString& text);

}  // namespace PasswordHash
