#include "usages/usage_files.h"

#include <chrono>
#include <utility>

#include "env/shown_text.h"
#include "text/text_start.h"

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

// `status` told as "<what>: '<path>': <reason>".
Status Told(const Status& status, std::string_view what, const std::string& path) {
  if (status.ok()) return status;
  return Status(status.code(), FileMessage(what, path, status.reason()));
}

// A folder that takes no new file: "cannot create a temporary file in
// 'tracks/': Permission denied".
Status NoTemporaryFile(const Status& status, const std::string& folder) {
  std::string message = "cannot create a temporary file in '";
  message.append(ShownText(folder)).append("': ").append(ShownText(status.reason()));
  return Status(status.code(), std::move(message));
}

}  // namespace

Status OpenInput(Env& env, const std::string& path, std::string_view kind,
                 std::unique_ptr<InputFile>* file) {
  Status status = env.OpenForReading(path, file);
  if (status.ok()) return status;
  return Told(status, What("cannot open", kind), path);
}

Status ReadFailure(const Status& status, const std::string& path, std::string_view kind) {
  // A refusal of what was read is worded already.
  if (status.code() != Code::kReadFailed) return status;
  return Told(status, What("cannot read", kind), path);
}

Status OpenAiwInput(Env& env, const std::string& path, std::unique_ptr<InputFile>* file) {
  Status status = OpenInput(env, path, kAiwFile, file);
  if (!status.ok()) return status;
  status = CheckStandardOutputIsNot(env, path);
  if (!status.ok()) return status;
  return ReadFailure(RefuseUtf16Aiw(path, file), path, kAiwFile);
}

Status ReadAiwTrack(Env& env, const std::string& path, Track* track) {
  std::unique_ptr<InputFile> file;
  Status status = OpenAiwInput(env, path, &file);
  if (!status.ok()) return status;
  return ReadFailure(ReadTrack(*file, track), path, kAiwFile);
}

Status CheckStandardOutputIsNot(Env& env, const std::string& aiw_path) {
  FileFacts aiw;
  if (!env.GetFacts(aiw_path, &aiw).ok() || aiw.type != FileFacts::Type::kRegular) {
    return Status::Ok();
  }
  if (!env.StandardOutputFacts().SameFileAs(aiw)) return Status::Ok();
  return Status(Code::kRefused,
                FileMessage("refusing to write to standard output", aiw_path,
                            "it is the AIW file itself, which a shell '>' onto it has "
                            "already emptied"));
}

Status CheckRewritable(Env& env, const std::string& path, std::string_view kind) {
  FileFacts facts;
  if (!env.GetFacts(path, &facts).ok() || facts.type != FileFacts::Type::kOther) {
    return Status::Ok();
  }
  return Status(Code::kRefused, FileMessage(What("refusing to rewrite the", kind), path,
                                            "it is not a regular file"));
}

Status CheckReplaceable(Env& env, const std::string& path, std::string_view kind) {
  const std::string cannot_open = What("cannot open", kind, " for writing");
  Status status = CheckRewritable(env, path, kind);
  if (!status.ok()) return status;
  FileFacts facts;
  status = env.GetFacts(path, &facts);
  if (!status.ok()) return Told(status, cannot_open, path);
  if (facts.type != FileFacts::Type::kRegular) {
    return Status(Code::kRefused, FileMessage(What("cannot replace", kind), path,
                                              facts.exists() ? FolderReason() : MissingReason()));
  }
  std::unique_ptr<Folder> folder;
  std::string name;
  status = env.OpenFolderOf(path, &folder, &name);
  if (status.ok()) status = folder->CheckWritable(name);
  if (!status.ok()) return Told(status, cannot_open, path);
  status = folder->CheckCanCreate();
  if (!status.ok()) return NoTemporaryFile(status, folder->shown_path());
  return Status::Ok();
}

ReplacedFile::ReplacedFile(Env& env, std::string path, std::string_view kind)
    : env_(env), path_(std::move(path)), kind_(kind) {}

ReplacedFile::~ReplacedFile() {
  if (!temporary_name_.empty() && !committed_) {
    temporary_.reset();
    folder_->Remove(temporary_name_);
  }
}

Status ReplacedFile::Open(bool must_exist) {
  const std::string cannot_open = What("cannot open", kind_, " for writing");
  Status status = env_.OpenOwnDescriptor(path_, &direct_);
  if (!status.ok() || direct_) return Told(status, cannot_open, path_);
  status = env_.GetFacts(path_, &facts_);
  if (!status.ok()) return Told(status, cannot_open, path_);
  switch (facts_.type) {
    case FileFacts::Type::kFolder:
      return Status(Code::kOpenFailed, FileMessage(cannot_open, path_, FolderReason()));
    case FileFacts::Type::kOther:
      status = env_.OpenDevice(path_, &direct_);
      return status.ok() ? status : Told(status, cannot_open, path_);
    case FileFacts::Type::kMissing:
      if (must_exist) {
        return Status(Code::kOpenFailed, FileMessage(cannot_open, path_, MissingReason()));
      }
      break;
    case FileFacts::Type::kRegular:
      break;
  }
  return OpenTemporary(facts_, must_exist);
}

Status ReplacedFile::OpenTemporary(const FileFacts& facts, bool must_exist) {
  Status status = env_.OpenFolderOf(path_, &folder_, &name_);
  if (!status.ok()) {
    if (status.code() != Code::kCreateFailed) {
      return Told(status, What("cannot open", kind_, " for writing"), path_);
    }
    return Described(status, CreateVerb());
  }
  if (facts.exists()) {
    status = folder_->CheckWritable(name_);
    // A file read and then rewritten (the AIW file) could be read but not
    // written; any other is a file the tool cannot replace.
    if (!status.ok() && must_exist) {
      return Told(status, What("cannot open", kind_, " for writing"), path_);
    }
    if (!status.ok()) return Described(status, CreateVerb());
  }
  status = folder_->CreateTemporaryFile(name_, &temporary_name_, &temporary_);
  if (!status.ok()) return NoTemporaryFile(status, folder_->shown_path());
  return Status::Ok();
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
