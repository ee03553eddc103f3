/*
 * Builds names for temporary files from a stem, a fixed infix and six base-36 digits, and offers
 * them to a callback until one attempt settles the matter. CreateWithTemporaryName derives a
 * number for each attempt, TemporaryName turns it into a name, and CutName first trims the stem to
 * the room left. No state is kept between calls.
 */
#include "env/temporary_name.h"

#include "env/utf8.h"

namespace vantrel {
namespace {

constexpr std::string_view kInfix = ".vantrel-tmp-";
constexpr std::size_t kRandomLength = 6;

}  // namespace

std::string_view CutName(std::string_view stem, std::size_t limit, NameUnits units) {
  std::size_t used = 0;
  std::size_t end = 0;
  while (end < stem.size()) {
    std::size_t next = end + 1;
    while (next < stem.size() && IsContinuation(static_cast<unsigned char>(stem[next]))) ++next;
    // A character outside the BMP takes two UTF-16 units, any other one.
    std::size_t cost = units == NameUnits::kBytes
                           ? next - end
                           : (static_cast<unsigned char>(stem[end]) >= 0xF0 ? 2 : 1);
    // Stops at the first character that does not fit, so the result is always a prefix.
    if (used + cost > limit) break;
    used += cost;
    end = next;
  }
  return stem.substr(0, end);
}

std::string TemporaryName(std::string_view stem, std::uint64_t random, NameUnits units) {
  static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  // Infix and digits are ASCII and cost the same in either unit: 255 - 13 - 6 leaves 236 for the
  // stem.
  std::string name(CutName(stem, kMaxNameLength - kInfix.size() - kRandomLength, units));
  name.append(kInfix);
  for (std::size_t i = 0; i < kRandomLength; ++i) {
    name.push_back(kDigits[random % 36]);
    random /= 36;
  }
  return name;
}

bool CreateWithTemporaryName(std::string_view stem, std::uint64_t seed, NameUnits units,
                             const std::function<CreateOutcome(const std::string&)>& create,
                             std::string* name) {
  for (std::uint64_t attempt = 0; attempt < 100; ++attempt) {
    // Attempt 0 uses the seed itself; the unsigned sum may wrap, so any seed will do.
    std::string candidate = TemporaryName(stem, seed + attempt * 0x9E3779B97F4A7C15ULL, units);
    CreateOutcome outcome = create(candidate);
    if (outcome == CreateOutcome::kExists) continue;
    *name = outcome == CreateOutcome::kCreated ? std::move(candidate) : std::string();
    return outcome == CreateOutcome::kCreated;
  }
  name->clear();
  return false;
}

}  // namespace vantrel
