#include "usages/usage_files.h"

#include <chrono>
#include <utility>

#include "text/text_start.h"
#include "usages/file_message.h"

namespace vantrel {
namespace {

using Code = Status::Code;

// Renames `from` over `to`. A virus scanner or an indexer that has just
// opened either file makes the rename fail for a moment on Windows, so one
// refused because the file is in use is tried again: six tries, with waits
// of 10, 20, 40, 80 and 160 ms between them (310 ms in all), before the
// refusal is returned.
Status RenameRetrying(Env& env, Folder& folder, const std::string& from, const std::string& to) {
  auto wait = std::chrono::milliseconds(10);
  for (int attempt = 1;; ++attempt) {
    Status status = folder.Rename(from, to);
    if (status.code() != Code::kFileInUse || attempt == 6) return status;
    env.SleepFor(wait);
    wait *= 2;
  }
}

// "<verb> <kind>", as in "cannot open AIW file".
std::string What(std::string_view verb, std::string_view kind, std::string_view tail = {}) {
  std::string what(verb);
  what.append(" ").append(kind).append(tail);
  return what;
}

// A folder that takes no new file: "cannot create a temporary file in the
// folder: 'tracks/': Permission denied".
Status NoTemporaryFile(const Status& status, const std::string& folder) {
  return Told(status, "cannot create a temporary file in the folder", folder);
}

}  // namespace

Status OpenInput(Env& env, const std::string& path, std::string_view kind,
                 std::unique_ptr<InputFile>* file) {
  Status status = env.OpenForReading(path, file);
  if (status.ok()) return status;
  return Told(status, What("cannot open", kind), path);
}

Status ReadFailure(const Status& status, const std::string& path, std::string_view kind) {
  if (status.code() != Code::kReadFailed) return status;
  return Told(status, What("cannot read", kind), path);
}

Outcome OpenAiwInput(Env& env, const std::string& path, std::unique_ptr<InputFile>* file) {
  Status status = OpenInput(env, path, kAiwFile, file);
  if (!status.ok()) return status;
  Outcome outcome = CheckStandardOutputIsNot(env, path);
  if (!outcome.ok()) return outcome;
  bool utf16 = false;
  status = ReadFailure(FindUtf16Aiw(file, &utf16), path, kAiwFile);
  if (!status.ok() || !utf16) return status;
  return Outcome::Refused(FileMessage("cannot read the AIW file", path,
                                      "it is UTF-16 text; save it as ANSI or UTF-8 text"));
}

Outcome ReadAiwTrack(Env& env, const std::string& path, Track* track) {
  std::unique_ptr<InputFile> file;
  Outcome outcome = OpenAiwInput(env, path, &file);
  if (!outcome.ok()) return outcome;
  return ReadFailure(ReadTrack(*file, track), path, kAiwFile);
}

namespace {

// Why a standard stream that is a file refuses it: ">" has emptied it
// already, ">>" has not, and either way the tool would write into it.
std::string StreamIsTheFile(std::string_view stream, std::string_view redirect) {
  std::string reason = "it is standard ";
  reason.append(stream).append(" itself (a shell's '").append(redirect);
  reason.append(">' empties it before the tool starts; with '").append(redirect);
  reason.append(">>' it is left as it was)");
  return reason;
}

// Whether the stream with `facts` is the regular file `path` names. A device
// (/dev/null) is not compared: writing to it takes nothing from it.
bool StreamIs(Env& env, const FileFacts& facts, const std::string& path) {
  FileFacts file;
  return env.GetFacts(path, &file).ok() && file.type == FileFacts::Type::kRegular &&
         facts.SameFileAs(file);
}

}  // namespace

Outcome CheckStandardOutputIsNot(Env& env, const std::string& aiw_path) {
  if (!StreamIs(env, env.StandardOutputFacts(), aiw_path)) return Outcome::Ok();
  return Outcome::Refused(
      FileMessage(What("refusing to use the", kAiwFile), aiw_path, StreamIsTheFile("output", "")));
}

Outcome CheckStandardStreamsAreNot(Env& env, const std::string& values_path) {
  const char* stream = StreamIs(env, env.StandardOutputFacts(), values_path)  ? "output"
                       : StreamIs(env, env.StandardErrorFacts(), values_path) ? "error"
                                                                              : nullptr;
  if (stream == nullptr) return Outcome::Ok();
  return Outcome::Refused(FileMessage(What("refusing to use the", kValuesFile), values_path,
                                      StreamIsTheFile(stream, stream[0] == 'o' ? "" : "2")));
}

Outcome CheckRewritable(Env& env, const std::string& path, std::string_view kind) {
  FileFacts facts;
  if (!env.GetFacts(path, &facts).ok() || facts.type != FileFacts::Type::kOther) {
    return Outcome::Ok();
  }
  return Outcome::Refused(
      FileMessage(What("refusing to rewrite the", kind), path, "it is not a regular file"));
}

Outcome CheckReplaceable(Env& env, const std::string& path, std::string_view kind) {
  Outcome outcome = CheckRewritable(env, path, kind);
  if (!outcome.ok()) return outcome;
  ReplacedFile file(env, path, kind);
  return file.Check(true);
}

ReplacedFile::ReplacedFile(Env& env, std::string path, std::string_view kind)
    : env_(env), path_(std::move(path)), kind_(kind) {}

ReplacedFile::~ReplacedFile() {
  if (!temporary_name_.empty() && !committed_) {
    temporary_.reset();
    folder_->Remove(temporary_name_);
  }
}

Outcome ReplacedFile::Open(bool must_exist) {
  Outcome outcome = Prepare(must_exist, true);
  if (!outcome.ok() || direct_) return outcome;
  Status status = folder_->CreateTemporaryFile(name_, &temporary_name_, &temporary_);
  if (!status.ok()) return NoTemporaryFile(status, folder_->shown_path());
  return Outcome::Ok();
}

Outcome ReplacedFile::Check(bool must_exist) { return Prepare(must_exist, false); }

Outcome ReplacedFile::Prepare(bool must_exist, bool open_direct) {
  const std::string cannot_open = What("cannot open", kind_, " for writing");
  Status status = env_.OpenOwnDescriptor(path_, &direct_);
  if (!status.ok()) return Told(status, cannot_open, path_);
  if (direct_ && must_exist) {
    // Written in place at the descriptor's position and never cut short: a
    // file read and then rewritten would keep the end of its old content.
    direct_.reset();
    return Outcome::Refused(FileMessage(What("refusing to rewrite the", kind_), path_,
                                        "it names a descriptor of the tool's own, not a file"));
  }
  if (direct_) return Outcome::Ok();
  status = env_.GetFacts(path_, &facts_);
  if (!status.ok()) return Told(status, cannot_open, path_);
  switch (facts_.type) {
    case FileFacts::Type::kFolder:
      return Status(Code::kOpenFailed, FileMessage(cannot_open, path_, FolderReason()));
    case FileFacts::Type::kOther:
      // Opening a pipe to check it would wait for its reader.
      if (!open_direct) return Outcome::Ok();
      status = env_.OpenDevice(path_, &direct_);
      if (status.code() == Code::kLinkNotFollowed) return LinkRefused(status);
      return status.ok() ? status : Told(status, cannot_open, path_);
    case FileFacts::Type::kMissing:
      if (must_exist) {
        return Status(Code::kOpenFailed, FileMessage(cannot_open, path_, MissingReason()));
      }
      break;
    case FileFacts::Type::kRegular:
      break;
  }
  return PrepareReplacement(must_exist);
}

// The steps before a temporary file is made, each a reason the rename
// that ends a replacement would fail: the folder found, the file writable,
// renaming over it allowed, and a new file allowed in the folder.
Outcome ReplacedFile::PrepareReplacement(bool must_exist) {
  Status status = env_.OpenFolderOf(path_, &folder_, &name_);
  if (status.code() == Code::kLinkNotFollowed) return LinkRefused(status);
  if (!status.ok()) {
    if (status.code() != Code::kCreateFailed) {
      return Told(status, What("cannot open", kind_, " for writing"), path_);
    }
    return Described(status, CreateVerb());
  }
  if (facts_.exists()) {
    status = folder_->CheckWritable(name_);
    // A file read and then rewritten (the AIW file) could be read but not
    // written; any other is a file the tool cannot replace.
    if (!status.ok() && must_exist) {
      return Told(status, What("cannot open", kind_, " for writing"), path_);
    }
    if (!status.ok()) return Described(status, CreateVerb());
    Outcome outcome = CheckRenameOver();
    if (!outcome.ok()) return outcome;
  }
  status = folder_->CheckCanCreate();
  if (!status.ok()) return NoTemporaryFile(status, folder_->shown_path());
  return Outcome::Ok();
}

Outcome ReplacedFile::CheckRenameOver() {
  FileFacts file, folder;
  // Facts that cannot be had leave the question to the rename itself.
  if (!folder_->GetFacts(name_, &file).ok() || !folder_->GetOwnFacts(&folder).ok()) {
    return Outcome::Ok();
  }
  // In a sticky folder only the file's owner, the folder's owner or a
  // privileged user may rename over the file.
  const std::uint32_t user = env_.UserId();
  if (folder.sticky && !env_.IsPrivileged() && file.owner != user && folder.owner != user) {
    return Outcome::Refused(FileMessage(What(CreateVerb(), kind_), path_,
                                        "it is another user's file in a sticky folder"));
  }
  // A file mounted on its own (as containers mount one) cannot be renamed
  // over: the system answers "Device or resource busy".
  if (file.mount != 0 && folder.mount != 0 && file.mount != folder.mount) {
    return Outcome::Refused(
        FileMessage(What(CreateVerb(), kind_), path_, "it is mounted on its own"));
  }
  return Outcome::Ok();
}

Outcome ReplacedFile::LinkRefused(const Status& status) const {
  return Outcome::Refused(FileMessage("refusing to follow the link", status.path(),
                                      "it is another user's link in a sticky folder that anyone "
                                      "may write in"));
}

Status ReplacedFile::Described(const Status& status, std::string_view what) const {
  return Told(status, What(what, kind_), path_);
}

std::string_view ReplacedFile::CreateVerb() const {
  return facts_.exists() ? "cannot replace" : "cannot create";
}

Status ReplacedFile::WriteFailure(const Status& status) const {
  return Described(status, "cannot write");
}

Status ReplacedFile::Commit(bool sync) {
  if (!temporary_) return Described(direct_->Close(), "cannot write");
  Status status = sync ? temporary_->Sync() : Status::Ok();
  if (!status.ok()) return Described(status, "cannot sync");
  status = temporary_->Close();
  if (!status.ok()) return Described(status, "cannot write");
  status = folder_->SetAttributes(temporary_name_, facts_);
  if (!status.ok()) return Described(status, "cannot set the permissions of");
  status = RenameRetrying(env_, *folder_, temporary_name_, name_);
  if (!status.ok()) return Described(status, CreateVerb());
  committed_ = true;
  // The new file is in place already: a folder that cannot be synced
  // leaves only the rename less durable.
  if (sync) static_cast<void>(folder_->Sync());
  return Status::Ok();
}

}  // namespace vantrel
