#ifndef VANTREL_USAGES_OUTCOME_H_
#define VANTREL_USAGES_OUTCOME_H_

#include <string>
#include <utility>

#include "env/status.h"

namespace vantrel {

// What a usage, a view or one of their steps came to: done, refused (the
// tool will not read, write or replace what it was given; its one-line
// message says why), or a failure of the system, carried as the Status the
// file layer reported, in the user's words. The refusals are the usages'
// verdicts on the facts below them; what the command line answers to each
// outcome is its own business.
class Outcome {
 public:
  Outcome() = default;
  // What the system did: done, or its failure. Implicit, so that a step
  // returns a status of the system as its outcome.
  Outcome(Status status) : status_(std::move(status)) {}  // NOLINT(google-explicit-constructor)

  static Outcome Ok() { return Outcome(); }
  static Outcome Refused(std::string message) {
    Outcome outcome;
    outcome.refused_ = true;
    outcome.message_ = std::move(message);
    return outcome;
  }

  bool ok() const { return !refused_ && status_.ok(); }
  bool refused() const { return refused_; }
  // The one-line message of a refusal or a failure.
  const std::string& message() const { return refused_ ? message_ : status_.message(); }
  // The failure of the system; ok for a refusal.
  const Status& status() const { return status_; }

 private:
  bool refused_ = false;
  std::string message_;
  Status status_;
};

}  // namespace vantrel

#endif  // VANTREL_USAGES_OUTCOME_H_
