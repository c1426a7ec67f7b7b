#include "core/services/Pbkdf2.h"

#include <QCryptographicHash>
#include <array>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace core::pbkdf2 {
namespace {

// ---- SHA-256 (FIPS 180-4) ----

using State = std::array<std::uint32_t, 8>;

constexpr State kInitial = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                            0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

constexpr std::uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

constexpr std::uint32_t rotr(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

// One 64-byte block into the state.
void compress(State& h, const std::uint8_t* block) {
  std::uint32_t w[64];
  for (int i = 0; i < 16; ++i)
    w[i] = (std::uint32_t(block[4 * i]) << 24) | (std::uint32_t(block[4 * i + 1]) << 16) |
           (std::uint32_t(block[4 * i + 2]) << 8) | std::uint32_t(block[4 * i + 3]);
  for (int i = 16; i < 64; ++i) {
    const std::uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
    const std::uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], k = h[7];
  for (int i = 0; i < 64; ++i) {
    const std::uint32_t t1 =
        k + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + kRound[i] + w[i];
    const std::uint32_t t2 =
        (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
    k = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  h[0] += a;
  h[1] += b;
  h[2] += c;
  h[3] += d;
  h[4] += e;
  h[5] += f;
  h[6] += g;
  h[7] += k;
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KAIKEI_SHA_NI 1
#define KAIKEI_SHA_TARGET __attribute__((target("sha,sse4.1,ssse3"), always_inline)) inline

// With the processor's SHA instructions the state is kept as two registers,
// ABEF and CDGH; a message block as four registers of four words each.
struct ShaState {
  __m128i abef, cdgh;
};

// The words h[0..3] and h[4..7], each as one register, into the kept form.
KAIKEI_SHA_TARGET ShaState toShaState(__m128i h0123, __m128i h4567) {
  const __m128i cdab = _mm_shuffle_epi32(h0123, 0xB1);
  const __m128i efgh = _mm_shuffle_epi32(h4567, 0x1B);
  return {_mm_alignr_epi8(cdab, efgh, 8), _mm_blend_epi16(efgh, cdab, 0xF0)};
}

// The kept form back into h[0..3] and h[4..7].
KAIKEI_SHA_TARGET void fromShaState(const ShaState& s, __m128i& h0123, __m128i& h4567) {
  const __m128i feba = _mm_shuffle_epi32(s.abef, 0x1B);
  const __m128i dchg = _mm_shuffle_epi32(s.cdgh, 0xB1);
  h0123 = _mm_blend_epi16(feba, dchg, 0xF0);
  h4567 = _mm_alignr_epi8(dchg, feba, 8);
}

// One block of message words m (used up as the schedule) into the state.
KAIKEI_SHA_TARGET ShaState shaRounds(ShaState s, __m128i (&m)[4]) {
  __m128i state0 = s.abef, state1 = s.cdgh;
  // Sixteen groups of four rounds; the schedule's next words made on the way.
  for (int g = 0; g < 16; ++g) {
    __m128i msg =
        _mm_add_epi32(m[g % 4], _mm_loadu_si128(reinterpret_cast<const __m128i*>(&kRound[4 * g])));
    state1 = _mm_sha256rnds2_epu32(state1, state0, msg);
    if (g >= 3 && g <= 14) {
      __m128i& next = m[(g + 1) % 4];
      next = _mm_add_epi32(next, _mm_alignr_epi8(m[g % 4], m[(g + 3) % 4], 4));
      next = _mm_sha256msg2_epu32(next, m[g % 4]);
    }
    msg = _mm_shuffle_epi32(msg, 0x0E);
    state0 = _mm_sha256rnds2_epu32(state0, state1, msg);
    if (g >= 1 && g <= 12) m[(g + 3) % 4] = _mm_sha256msg1_epu32(m[(g + 3) % 4], m[g % 4]);
  }
  return {_mm_add_epi32(state0, s.abef), _mm_add_epi32(state1, s.cdgh)};
}

// One block with the processor's SHA instructions (the state as compress()
// keeps it).
__attribute__((target("sha,sse4.1,ssse3"))) void compressSha(State& h, const std::uint8_t* block) {
  const __m128i swap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
  __m128i m[4];
  for (int i = 0; i < 4; ++i)
    m[i] =
        _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * i)), swap);
  __m128i h0123 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&h[0]));
  __m128i h4567 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&h[4]));
  fromShaState(shaRounds(toShaState(h0123, h4567), m), h0123, h4567);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(&h[0]), h0123);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(&h[4]), h4567);
}

// Rounds 2..rounds of PBKDF2's HMAC chain with the SHA instructions: from the
// first U in u (its words), each next U is the outer hash of the inner hash
// of the last, and t collects their exclusive or. The digest of one hash is
// the message of the next as it stands (its bytes are its words, big-endian,
// as a message is read), so nothing leaves the registers between them.
__attribute__((target("sha,sse4.1,ssse3"))) void chainSha(const State& inner, const State& outer,
                                                          State& u, State& t, int rounds) {
  const auto load = [](const State& s, int at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(&s[std::size_t(at)]));
  };
  const ShaState in = toShaState(load(inner, 0), load(inner, 4));
  const ShaState out = toShaState(load(outer, 0), load(outer, 4));
  // The padding of a 32-byte message after the key block: 0x80, zeros, and
  // the length of 64 + 32 bytes in bits.
  const __m128i pad2 = _mm_set_epi32(0, 0, 0, int(0x80000000u));
  const __m128i pad3 = _mm_set_epi32((64 + 32) * 8, 0, 0, 0);
  __m128i u0123 = load(u, 0), u4567 = load(u, 4);
  __m128i t0123 = load(t, 0), t4567 = load(t, 4);
  for (int r = 1; r < rounds; ++r) {
    __m128i m[4] = {u0123, u4567, pad2, pad3};
    fromShaState(shaRounds(in, m), m[0], m[1]);
    m[2] = pad2;
    m[3] = pad3;
    fromShaState(shaRounds(out, m), u0123, u4567);
    t0123 = _mm_xor_si128(t0123, u0123);
    t4567 = _mm_xor_si128(t4567, u4567);
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(&u[0]), u0123);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(&u[4]), u4567);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(&t[0]), t0123);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(&t[4]), t4567);
}

bool processorHasSha() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
  const bool sse = (c & (1u << 9)) && (c & (1u << 19));  // SSSE3, SSE4.1
  if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
  return sse && (b & (1u << 29));  // SHA
}
#endif

bool portableOnly = false;

// The block function of this processor.
using Compress = void (*)(State&, const std::uint8_t*);
Compress blockFunction() {
#ifdef KAIKEI_SHA_NI
  static const bool sha = processorHasSha();
  if (sha && !portableOnly) return compressSha;
#endif
  return compress;
}

void putWord(std::uint8_t* out, std::uint32_t v) {
  out[0] = std::uint8_t(v >> 24);
  out[1] = std::uint8_t(v >> 16);
  out[2] = std::uint8_t(v >> 8);
  out[3] = std::uint8_t(v);
}

// The digest of what follows one block already in `state`: `bytes` of message,
// padded as SHA-256 pads a message of 64 + size bytes.
State finish(Compress block, State state, const std::uint8_t* bytes, std::size_t size) {
  const std::uint64_t bits = (64 + std::uint64_t(size)) * 8;  // the key block counts too
  std::uint8_t buffer[64];
  while (size >= 64) {
    block(state, bytes);
    bytes += 64;
    size -= 64;
  }
  std::memset(buffer, 0, sizeof buffer);
  std::memcpy(buffer, bytes, size);
  buffer[size] = 0x80;
  if (size >= 56) {
    block(state, buffer);
    std::memset(buffer, 0, sizeof buffer);
  }
  for (int i = 0; i < 8; ++i) buffer[63 - i] = std::uint8_t(bits >> (8 * i));
  block(state, buffer);
  return state;
}

// The 32-byte digest as the message of the next hash: one padded block
// (32 bytes, 0x80, zeros, the length of 64 + 32 bytes).
struct DigestBlock {
  std::uint8_t bytes[64] = {};
  DigestBlock() {
    bytes[32] = 0x80;
    const std::uint64_t bits = (64 + 32) * 8;
    for (int i = 0; i < 8; ++i) bytes[63 - i] = std::uint8_t(bits >> (8 * i));
  }
  void set(const State& s) {
    for (int i = 0; i < 8; ++i) putWord(bytes + 4 * i, s[std::size_t(i)]);
  }
};

}  // namespace

void usePortable(bool portable) { portableOnly = portable; }

QByteArray sha256(const QByteArray& password, const QByteArray& salt, int rounds, int keyBytes) {
  if (rounds < 1 || keyBytes < 1) return QByteArray();
  const Compress block = blockFunction();
  // The HMAC key, one block: a longer password is hashed first.
  std::uint8_t key[64] = {};
  const QByteArray k = password.size() > 64
                           ? QCryptographicHash::hash(password, QCryptographicHash::Sha256)
                           : password;
  std::memcpy(key, k.constData(), std::size_t(k.size()));
  std::uint8_t pad[64];
  State inner = kInitial, outer = kInitial;
  for (int i = 0; i < 64; ++i) pad[i] = key[i] ^ 0x36;
  block(inner, pad);
  for (int i = 0; i < 64; ++i) pad[i] = key[i] ^ 0x5c;
  block(outer, pad);

  QByteArray out;
  DigestBlock u;
  QByteArray first = salt + QByteArray(4, '\0');
  for (std::uint32_t index = 1; out.size() < keyBytes; ++index) {
    putWord(reinterpret_cast<std::uint8_t*>(first.data()) + salt.size(), index);
    // U1 = HMAC(salt || index), then Uj = HMAC(Uj-1); T is their exclusive or.
    u.set(finish(block, inner, reinterpret_cast<const std::uint8_t*>(first.constData()),
                 std::size_t(first.size())));
    State s = outer;
    block(s, u.bytes);
    State t = s;
    int left = rounds;
#ifdef KAIKEI_SHA_NI
    if (block == compressSha) {
      chainSha(inner, outer, s, t, rounds);
      left = 1;  // the chain is done
    }
#endif
    for (int r = 1; r < left; ++r) {
      u.set(s);
      s = inner;
      block(s, u.bytes);
      u.set(s);
      s = outer;
      block(s, u.bytes);
      for (std::size_t w = 0; w < 8; ++w) t[w] ^= s[w];
    }
    std::uint8_t bytes[32];
    for (int i = 0; i < 8; ++i) putWord(bytes + 4 * i, t[std::size_t(i)]);
    out.append(reinterpret_cast<const char*>(bytes), 32);
  }
  out.truncate(keyBytes);
  return out;
}

}  // namespace core::pbkdf2
