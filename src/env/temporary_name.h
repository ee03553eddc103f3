#ifndef VANTREL_ENV_TEMPORARY_NAME_H_
#define VANTREL_ENV_TEMPORARY_NAME_H_

// The names of the temporary files that replacements are written to.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vantrel {

// The longest file name: 255 bytes on POSIX, 255 UTF-16 units on Windows.
inline constexpr std::size_t kMaxNameLength = 255;

// What a name's length is counted in.
enum class NameUnits { kBytes, kUtf16 };

// What this system counts a name's length in.
#ifdef _WIN32
inline constexpr NameUnits kSystemNameUnits = NameUnits::kUtf16;
#else
inline constexpr NameUnits kSystemNameUnits = NameUnits::kBytes;
#endif

// The longest start of `name` that is at most `limit` units long and ends
// at the end of a UTF-8 character.
std::string_view CutName(std::string_view name, std::size_t limit, NameUnits units);

// "<stem>.vantrel-tmp-XXXXXX", the six letters or digits drawn from
// `random`. A stem too long for the name to fit in kMaxNameLength is cut
// short, never inside a UTF-8 character.
std::string TemporaryName(std::string_view stem, std::uint64_t random, NameUnits units);

// What an attempt to create a file of a given name came to.
enum class CreateOutcome { kCreated, kExists, kFailed };

// Tries temporary names made from `stem` and `seed` until `create` makes a
// file of one (true, and `*name` is that name) or fails for a reason other
// than the name being taken (false). After 100 names all taken, false as
// well, with `*name` empty.
bool CreateWithTemporaryName(std::string_view stem, std::uint64_t seed, NameUnits units,
                             const std::function<CreateOutcome(const std::string&)>& create,
                             std::string* name);

}  // namespace vantrel

#endif  // VANTREL_ENV_TEMPORARY_NAME_H_
