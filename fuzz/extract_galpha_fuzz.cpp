// Fuzzes the first usage with arbitrary AIW bytes, run in memory both to
// standard output and to a values file, and the track model that the
// picture and the dry run read, on the same bytes.
//
// The law: an AIW file in UTF-16 (with a mark, or "wp_" in UTF-16 in its
// first 64 KiB) is refused with nothing written. Otherwise the usage
// succeeds; what it writes is the same on both sinks; it is the value text
// each racing-line waypoint holds by the rules (see CheckExtractLaws), one a
// line ended by CR LF, for those that hold one; and standard error has the
// round-trip warning when some hold none a write-back reads. The track
// model holds the same texts on the same racing-line waypoints as the first
// usage writes, finds the same round-trip gaps, and agrees with the rules in
// every count it keeps (see CheckTrackLaws).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "aiw/track.h"
#include "env/shown_text.h"
#include "fuzz_target.h"
#include "memory_env.h"
#include "usage_laws.h"
#include "usages/extract_galpha.h"

namespace {

void Fail(const std::string& what, const std::string& aiw) {
  std::fprintf(stderr, "law broken: %s\nAIW file: %s\n", what.c_str(),
               vantrel::ShownText(aiw).c_str());
  std::abort();
}

// The track model of `aiw` against the first usage's output and warning.
void CheckTrack(const std::string& aiw, std::size_t chunk, const vantrel::testing::MemoryEnv& run) {
  vantrel::testing::StringInputFile file(aiw, chunk);
  vantrel::Track track;
  if (!vantrel::ReadTrack(file, &track).ok()) Fail("the track was not read", aiw);
  std::string held;
  for (const vantrel::RacingWaypoint& w : track.racing) {
    if (w.has_value) held.append(track.Text(w)).append("\r\n");
  }
  if (held != run.out) Fail("the track holds other values than the first usage writes", aiw);
  const std::string warning =
      track.round_trip_gaps.count == 0
          ? ""
          : "vantrel: " + vantrel::RoundTripWarning(track.round_trip_gaps) + "\n";
  if (warning != run.err) Fail("the track's round-trip gaps differ from the first usage's", aiw);
  const std::string broken = vantrel::testing::CheckTrackLaws(aiw, track);
  if (!broken.empty()) Fail(broken, aiw);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string aiw(reinterpret_cast<const char*>(data), size);
  // Reads of a few bytes at a time cross every line boundary.
  const std::size_t chunk = size > 0 ? (data[0] & 0x07) + 1u : 1u;

  vantrel::testing::MemoryEnv to_console;
  to_console.files["track.aiw"] = aiw;
  vantrel::Outcome status = vantrel::ExtractGalphaValues(to_console, "track.aiw", nullptr);
  const bool utf16 = vantrel::testing::IsUtf16AiwFile(aiw);
  if (utf16) {
    if (!status.refused()) Fail("UTF-16 not refused", aiw);
    if (!to_console.out.empty()) Fail("values written from UTF-16", aiw);
  } else if (!status.ok()) {
    Fail("to the console: " + status.message(), aiw);
  }

  vantrel::testing::MemoryEnv to_file;
  to_file.files["track.aiw"] = aiw;
  to_file.files["values.txt"] = "old values\r\n";
  to_file.read_chunk = chunk;
  const std::string values_path = "values.txt";
  status = vantrel::ExtractGalphaValues(to_file, "track.aiw", &values_path);
  if (utf16) {
    if (!status.refused()) Fail("UTF-16 not refused", aiw);
    if (to_file.files["values.txt"] != "old values\r\n") Fail("values file replaced", aiw);
    return 0;
  }
  if (!status.ok()) Fail("to a values file: " + status.message(), aiw);
  if (!to_file.out.empty()) Fail("standard output written beside the values file", aiw);
  if (to_file.files["values.txt"] != to_console.out) Fail("the two sinks differ", aiw);
  if (to_file.files["track.aiw"] != aiw) Fail("the AIW file changed", aiw);

  if (to_file.err != to_console.err) Fail("the warnings differ between the sinks", aiw);

  const std::string broken =
      vantrel::testing::CheckExtractLaws(aiw, to_console.out, to_console.err);
  if (!broken.empty()) Fail(broken, aiw);
  CheckTrack(aiw, chunk, to_console);
  return 0;
}
