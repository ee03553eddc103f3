#include "galpha/values_file.h"

#include <cmath>
#include <memory>

#include "galpha/line_reader.h"
#include "galpha/value_number.h"

namespace vantrel {
namespace {

constexpr std::size_t kShownTextLimit = 60;

constexpr bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view SkipLeadingSpace(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && IsSpace(line[i])) ++i;
  return line.substr(i);
}

// "<path>:<line>: <what>: '<text>'", the text cut short when it is long.
std::string LineMessage(const std::string& path, std::uint64_t number, std::string_view what,
                        std::string_view text) {
  std::string message = path;
  message.append(":").append(std::to_string(number)).append(": ").append(what).append(": '");
  if (text.size() > kShownTextLimit) {
    message.append(text.substr(0, kShownTextLimit)).append("...");
  } else {
    message.append(text);
  }
  message.append("'");
  return message;
}

}  // namespace

void Warn(Env& env, std::string_view message) {
  std::string line = "vantrel: ";
  line.append(message).append("\n");
  env.WriteStandardError(line);
}

void WarnOfValueCount(Env& env, std::size_t values, std::uint64_t racing_waypoints) {
  if (values == racing_waypoints) return;
  Warn(env, std::to_string(values) + " values for " + std::to_string(racing_waypoints) +
                " racing-line waypoints");
}

Status ReadValuesFile(Env& env, const std::string& path, ValuesFile* values) {
  std::unique_ptr<InputFile> file;
  Status status = env.OpenForReading(path, FileRole::kValues, &file);
  if (!status.ok()) return status;
  LineReader reader(*file);
  std::string_view line;
  std::uint64_t number = 0;
  while (reader.Next(&line)) {
    ++number;
    std::string_view text = SkipLeadingSpace(line);
    float value = 0.0f;
    if (text.empty()) continue;
    if (!ParseValueNumber(text, &value)) {
      Warn(env, LineMessage(path, number, "ignored", text));
      continue;
    }
    if (std::isinf(value)) {
      return Status::Refused(LineMessage(path, number, "value out of range", text));
    }
    values->values.push_back(value);
    values->lines.push_back(number);
  }
  return reader.status();
}

}  // namespace vantrel
