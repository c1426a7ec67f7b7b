/*
 * make draws a random salt, derives a 32-byte key with pbkdf2::sha256 at the current round count
 * and joins scheme, count, salt and key with "$". matches splits such a text, checks each part and
 * derives again with the count stored in it. rounds is file-wide state read by make and changed by
 * setIterations.
 */
#include "core/services/PasswordHash.h"

#include <QRandomGenerator>
#include <QStringList>

#include "core/services/Pbkdf2.h"

namespace core::PasswordHash {

namespace {

int rounds = kDefaultIterations;
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
const QLatin1String kScheme("pbkdf2-sha256");

QByteArray derive(const QString& text, const QByteArray& salt, int iterations) {
  return core::pbkdf2::sha256(text.toUtf8(), salt, iterations, kKeyBytes);
}

bool sameBytes(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  // Every byte difference is or-ed in instead of returning at the first one, so the time taken
  // does not depend on where the keys differ.
  for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace

int iterations() { return rounds; }

// Zero or negative counts fall back to kDefaultIterations.
void setIterations(int r) { rounds = r > 0 ? r : kDefaultIterations; }

QString make(const QString& text) {
  QByteArray salt(kSaltBytes, Qt::Uninitialized);
  // The 16 salt bytes are filled as four 32-bit words.
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()),
                                        kSaltBytes / sizeof(quint32));
  return QStringList{kScheme, QString::number(rounds), QString::fromLatin1(salt.toBase64()),
                     QString::fromLatin1(derive(text, salt, rounds).toBase64())}
      .join(QLatin1Char('$'));
}

bool matches(const QString& stored, const QString& text) {
  const QStringList parts = stored.split(QLatin1Char('$'));
  if (parts.size() != 4 || parts[0] != kScheme) return false;
  bool numeric = false;
  const int iterations = parts[1].toInt(&numeric);
  // A count outside 1 to 10,000,000 is refused before any derivation runs.
  if (!numeric || iterations < 1 || iterations > 10000000) return false;
  const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
  const QByteArray key = QByteArray::fromBase64(parts[3].toLatin1());
  // Invalid base64 decodes to too few bytes, so an empty salt or a key of other than 32 bytes
  // gives false.
  if (salt.isEmpty() || key.size() != kKeyBytes) return false;
  return sameBytes(derive(text, salt, iterations), key);
}

}  // namespace core::PasswordHash
