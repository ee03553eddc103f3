/*
 * Builds the path of an output file from that of the AIW file by exchanging its last four bytes
 * for a suffix. The length check covers the name alone, without its folders, and a name that is
 * too long leads to a refusal with a shortened path that fits.
 */
#include "usages/default_output_path.h"

#include <algorithm>

#include "usages/file_message.h"

namespace vantrel {
namespace {

// Where the name of the file begins in `path`: after its last folder
// separator.
std::string::size_type NameStart(const std::string& path) {
#ifdef _WIN32
  // Elsewhere than on Windows a backslash is part of the name and counts towards its length.
  const std::string::size_type separator = path.find_last_of("/\\");
#else
  const std::string::size_type separator = path.rfind('/');
#endif
  return separator == std::string::npos ? 0 : separator + 1;
}

}  // namespace

std::string BaseName(const std::string& path) {
  const std::string::size_type slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

Outcome DefaultOutputPath(const std::string& aiw_path, std::string_view suffix,
                          std::string_view kind, std::string* path, NameUnits units) {
  constexpr std::string::size_type kExtension = 4;  // ".aiw"
  // std::min keeps the unsigned subtraction from wrapping: a path shorter than four bytes gives an
  // empty stem.
  const std::string stem =
      aiw_path.substr(0, aiw_path.size() - std::min(aiw_path.size(), kExtension));
  path->assign(stem).append(suffix);
  const std::string_view name = std::string_view(*path).substr(NameStart(*path));
  // A name that CutName() returns at full size fits.
  if (CutName(name, kMaxNameLength, units).size() == name.size()) return Outcome::Ok();

  // The stem cut short so that the name fits; the suffix, ASCII, is as
  // long in either unit.
  const std::string::size_type name_start = NameStart(stem);
  // The folders are kept whole and only the name is cut: with ".galpha.svg", 255 - 11 = 244 units
  // remain for it.
  std::string suggested = stem.substr(0, name_start);
  suggested.append(
      CutName(std::string_view(stem).substr(name_start), kMaxNameLength - suffix.size(), units));
  suggested.append(suffix);
  std::string what = "cannot name the ";
  what.append(kind).append(" after the AIW file");
  std::string reason = "the name is longer than the " + std::to_string(kMaxNameLength) + " ";
  reason.append(units == NameUnits::kBytes ? "bytes" : "characters");
  reason.append(" a file name may have; give a ").append(kind);
  reason.append(" path after the AIW file, such as '").append(suggested).append("'");
  return Outcome::Refused(FileMessage(what, *path, reason));
}

}  // namespace vantrel
