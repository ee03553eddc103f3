#ifndef VANTREL_TEXT_CASE_FOLD_H_
#define VANTREL_TEXT_CASE_FOLD_H_

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace vantrel {

// Case folding: "A" to "Z" become "a" to "z"; every other byte, those above
// 0x7F included, stays as it is. Folding never changes the length.
constexpr char FoldByte(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// FoldByte on each of the eight bytes of `word` at once. No carry crosses
// from one byte to the next, so the byte order does not matter.
constexpr std::uint64_t FoldWord(std::uint64_t word) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  const std::uint64_t low7 = word & (0x7Fu * kOnes);
  const std::uint64_t at_least_a = low7 + (0x80u - 'A') * kOnes;   // high bit: >= 'A'
  const std::uint64_t above_z = low7 + (0x80u - 'Z' - 1) * kOnes;  // high bit: > 'Z'
  const std::uint64_t capital = at_least_a & ~above_z & ~word & (0x80u * kOnes);
  return word | (capital >> 2);  // 0x80 >> 2 is the 0x20 between the cases
}

// Appends the folded `text` to `*out`.
void AppendFolded(std::string_view text, std::string* out);

// The folded copy of `text`.
std::string Folded(std::string_view text);

// Whether folded `text` begins with `lower_key`, which must itself be folded.
// Compares eight bytes at a time: it runs on every line of an AIW file, and
// most lines begin with "wp_" as both keys do. Compared byte by byte, the
// extraction of bench/compare's large file took 53.5 ms instead of 47.3 ms
// when measured on 2026-12-23 (12% more, then over its goal of 3 times
// wc -l); HACKING.md has the figures of the latest run.
inline bool StartsWithFolded(std::string_view text, std::string_view lower_key) {
  if (text.size() < lower_key.size()) return false;
  std::size_t i = 0;
  for (; lower_key.size() - i >= 8; i += 8) {
    std::uint64_t word, key;
    std::memcpy(&word, text.data() + i, 8);
    std::memcpy(&key, lower_key.data() + i, 8);
    if (FoldWord(word) != key) return false;
  }
  for (; i < lower_key.size(); ++i) {
    if (FoldByte(text[i]) != lower_key[i]) return false;
  }
  return true;
}

}  // namespace vantrel

#endif  // VANTREL_TEXT_CASE_FOLD_H_
