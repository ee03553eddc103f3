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

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "env/shown_text.h"
#include "fuzz_target.h"
#include "memory_env.h"
#include "usage_laws.h"
#include "usages/write_galpha.h"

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
  const vantrel::Status status = vantrel::WriteGalphaValues(env, "values.txt", "track.aiw");
  if (env.files["values.txt"] != values) std::abort();

  const std::string broken =
      vantrel::testing::CheckWriteBackLaws(values, aiw, status, env.files["track.aiw"]);
  if (!broken.empty()) {
    std::fprintf(stderr, "law broken: %s\nvalues file: %s\nAIW file: %s\n", broken.c_str(),
                 vantrel::ShownText(values).c_str(), vantrel::ShownText(aiw).c_str());
    std::abort();
  }
  return 0;
}
