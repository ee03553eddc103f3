#ifndef VANTREL_USAGES_USAGE_FILES_H_
#define VANTREL_USAGES_USAGE_FILES_H_

// How the usages open, replace and check their files; each failure and
// refusal is worded by usages/file_message.h.

#include <memory>
#include <string>
#include <string_view>

#include "aiw/track.h"
#include "env/env.h"
#include "env/status.h"
#include "usages/outcome.h"

namespace vantrel {

// The words for each file in messages.
inline constexpr std::string_view kAiwFile = "AIW file";
inline constexpr std::string_view kValuesFile = "values file";

// Opens the existing `path` for reading.
Status OpenInput(Env& env, const std::string& path, std::string_view kind,
                 std::unique_ptr<InputFile>* file);

// A read failure of the file `path` in the user's words; any other status
// as it is.
Status ReadFailure(const Status& status, const std::string& path, std::string_view kind);

// Opens the AIW file `path` for reading, refusing one that standard output
// is (see CheckStandardOutputIsNot) or that is written in UTF-16.
Outcome OpenAiwInput(Env& env, const std::string& path, std::unique_ptr<InputFile>* file);

// Opens the AIW file `path` as OpenAiwInput does and reads its track.
Outcome ReadAiwTrack(Env& env, const std::string& path, Track* track);

// Refuses standard output that is the AIW file itself: a shell's "> file"
// has emptied it before the tool starts, and ">> file" would have the tool
// write into it.
Outcome CheckStandardOutputIsNot(Env& env, const std::string& aiw_path);

// Refuses standard output or standard error that is the values file
// itself, before anything is read or written: for every run that reads a
// values file (the write-back, the dry run, the picture, the editor page).
// Devices are not compared: "/dev/null" stays usable as both.
Outcome CheckStandardStreamsAreNot(Env& env, const std::string& values_path);

// Refuses a `path` to rewrite that is not a regular file (a pipe, a device,
// a link to one) before it is opened: reading it could wait for ever, and
// what was read could not be put back in its place.
Outcome CheckRewritable(Env& env, const std::string& path, std::string_view kind);

// Checks, without creating or changing anything, that `path` could be
// replaced: CheckRewritable, then the steps ReplacedFile::Check() makes.
Outcome CheckReplaceable(Env& env, const std::string& path, std::string_view kind);

// The output of a usage: the file at `path` replaced by a new one that is
// put in place by Commit() once complete, or, for a device, a pipe or a
// descriptor of the process's own, written in place. Destroyed without a
// Commit(), it removes what it wrote and leaves `path` as it was.
class ReplacedFile {
 public:
  ReplacedFile(Env& env, std::string path, std::string_view kind);
  ~ReplacedFile();
  ReplacedFile(const ReplacedFile&) = delete;
  ReplacedFile& operator=(const ReplacedFile&) = delete;

  // Prepares the output. With `must_exist`, `path` must be an existing
  // file that could be written in place, and not a descriptor of the
  // process's own: it is the file to rewrite.
  Outcome Open(bool must_exist);

  // The steps of Open() before anything is created: whether Open() and the
  // rename of Commit() could succeed, as far as can be found without
  // writing. The folder found (links followed, a link of another user's in
  // a shared folder refused), the file writable, renaming over it allowed
  // (not another user's file in a sticky folder, not a file mounted on its
  // own) and a new file allowed in the folder. Creates and opens nothing
  // for writing; nothing may be written afterwards.
  Outcome Check(bool must_exist);

  // Where the content goes; after a successful Open().
  OutputFile& file() { return temporary_ ? *temporary_ : *direct_; }

  // A write failure of file() in the user's words.
  Status WriteFailure(const Status& status) const;

  // Syncs, closes, gives the new file the old one's permissions, renames it
  // over `path` and syncs the folder. Without `sync`, neither sync: for a
  // file the tool can make again in a moment (a picture), whose rename alone
  // keeps anyone from seeing half of it.
  Status Commit(bool sync = true);

 private:
  Status Described(const Status& status, std::string_view what) const;
  // Check(), and with `open_direct` the device or descriptor opened.
  Outcome Prepare(bool must_exist, bool open_direct);
  Outcome PrepareReplacement(bool must_exist);
  Outcome CheckRenameOver();
  Outcome LinkRefused(const Status& status) const;
  // "cannot create" a file that did not exist, "cannot replace" one that did.
  std::string_view CreateVerb() const;

  Env& env_;
  std::string path_;
  std::string_view kind_;
  std::unique_ptr<OutputFile> direct_;
  std::unique_ptr<Folder> folder_;
  std::string name_;  // of the real file in `folder_`
  FileFacts facts_;   // of the file replaced
  std::unique_ptr<OutputFile> temporary_;
  std::string temporary_name_;
  bool committed_ = false;
};

}  // namespace vantrel

#endif  // VANTREL_USAGES_USAGE_FILES_H_
