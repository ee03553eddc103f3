// Fuzzes the second usage with an arbitrary values file and AIW file, run in
// memory. The input is the values file, the separator "###", and the AIW
// file; without a separator the AIW file is empty.
//
// The law: a values file that the model refuses (undecodable UTF-16, a NUL
// byte, a value too large for a float, a decimal comma, text without a
// value) or an AIW file in UTF-16 (with a mark or without) is refused and the
// AIW file stays as it was. Otherwise the usage succeeds and every line of the new AIW file
// ends in CR LF; dropping every galpha line from the old file and from the
// new one leaves the same lines (every inserted line is a galpha line);
// each galpha line of the new file reads "wp_galpha=(<text>)", where <text>
// is the exact value text of the next accepted value, and stands directly
// before a racing-line ptrs line; and exactly the first
// min(accepted values, racing-line waypoints) racing-line ptrs lines have
// one.
//
// The track model read from the old file agrees with the rules (see
// CheckTrackLaws) and counts the racing-line waypoints the write-back
// counts; read from the new file, it finds on its racing-line waypoints the
// value texts the write-back put there, and neither a galpha line off the
// racing line nor a line without CR LF.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <vector>

#include "aiw/track.h"
#include "env/shown_text.h"
#include "exact_value_text.h"
#include "fuzz_target.h"
#include "memory_env.h"
#include "usage_laws.h"
#include "usages/write_galpha.h"

namespace {

void Fail(const std::string& what, const std::string& values, const std::string& aiw) {
  std::fprintf(stderr, "law broken: %s\nvalues file: %s\nAIW file: %s\n", what.c_str(),
               vantrel::ShownText(values).c_str(), vantrel::ShownText(aiw).c_str());
  std::abort();
}

vantrel::Track TrackOf(const std::string& aiw) {
  vantrel::testing::StringInputFile file(aiw, 5);
  vantrel::Track track;
  if (!vantrel::ReadTrack(file, &track).ok()) std::abort();
  return track;
}

// The track model before and after a write-back that succeeded with
// `accepted` values.
std::string CheckTracks(const std::vector<float>& accepted, const std::string& before,
                        const std::string& after, const std::string& err) {
  const vantrel::Track old_track = TrackOf(before);
  std::string broken = vantrel::testing::CheckTrackLaws(before, old_track);
  if (!broken.empty()) return broken;
  const std::string mismatch =
      "vantrel: " + vantrel::CountMismatch(accepted.size(), old_track.racing.size()) + "\n";
  if ((accepted.size() != old_track.racing.size()) != err.ends_with(mismatch)) {
    return "the track counts other racing-line waypoints than the write-back";
  }
  const vantrel::Track new_track = TrackOf(after);
  if (new_track.racing.size() != old_track.racing.size()) return "racing-line waypoints changed";
  for (std::size_t i = 0; i < new_track.racing.size(); ++i) {
    const vantrel::RacingWaypoint& w = new_track.racing[i];
    const std::string expected =
        i < accepted.size() ? vantrel::testing::ExactValueText(accepted[i]) : "";
    if ((w.has_value ? std::string(new_track.Text(w)) : "") != expected) {
      return "the track reads another value than the write-back wrote at racing-line waypoint " +
             std::to_string(i + 1);
    }
  }
  if (new_track.galpha_lines_off_racing_line != 0) return "a galpha line left off the racing line";
  if (new_track.lines_without_crlf != 0) return "a line left without CR LF";
  return "";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t separator = input.find("###");
  const std::string values(input.substr(0, separator));
  const std::string aiw(separator == std::string_view::npos ? std::string_view()
                                                            : input.substr(separator + 3));

  vantrel::testing::MemoryEnv env;
  env.files["values.txt"] = values;
  env.files["track.aiw"] = aiw;
  env.read_chunk = size > 0 ? (data[size - 1] & 0x07) + 1u : 1u;
  const vantrel::Outcome status = vantrel::WriteGalphaValues(env, "values.txt", "track.aiw");
  if (env.files["values.txt"] != values) std::abort();

  std::string broken =
      vantrel::testing::CheckWriteBackLaws(values, aiw, status, env.files["track.aiw"]);
  if (broken.empty() && status.ok()) {
    broken = CheckTracks(*vantrel::testing::AcceptedValues(values), aiw, env.files["track.aiw"],
                         env.err);
  }
  if (!broken.empty()) Fail(broken, values, aiw);
  return 0;
}
