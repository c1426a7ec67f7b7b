#pragma once
// Salted PBKDF2-SHA256 hashes of passwords, stored as one text:
// "pbkdf2-sha256$<iterations>$<salt, base64>$<key, base64>".

#include <QString>

namespace core::PasswordHash {

constexpr int kDefaultIterations = 100000;

// Rounds of new hashes; each stored hash keeps its own count, so changing this
// (tests lower it to run fast) never invalidates stored hashes.
int iterations();
void setIterations(int rounds);

// A new hash of text with a fresh random salt.
QString make(const QString& text);

// True when text hashes to stored; false for an empty or malformed stored value.
bool matches(const QString& stored, const QString& text);

}  // namespace core::PasswordHash
