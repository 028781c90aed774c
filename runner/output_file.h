#pragma once
// Output files that appear whole or not at all: the content goes to a staging file in the
// target's own folder, which is then renamed onto the target. A symbolic link is followed to
// the file it names; a target that exists and is not a regular file (a device, a FIFO) takes
// the bytes directly, since renaming onto it would replace the node itself.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace runner {

/// Where an output goes, with every symbolic link of the target followed.
struct OutputTarget {
  std::filesystem::path path;
  bool direct = false;  // an existing device or FIFO: written in place, not staged
};

/// The target as it will be written, or what is wrong with it in `fault`.
std::optional<OutputTarget> ResolveOutputTarget(const std::filesystem::path& target,
                                                std::string& fault);

/// A staging file beside a target: its name is taken on Create and given up on every way out
/// but Commit, also when the process is told to end (SIGTERM, SIGHUP).
class StagingFile {
 public:
  explicit StagingFile(std::filesystem::path target) : target_(std::move(target)) {}
  ~StagingFile() { Discard(); }
  StagingFile(const StagingFile&) = delete;
  StagingFile& operator=(const StagingFile&) = delete;

  /// Takes a fresh name beside the target, with the permissions a new file would get; an open
  /// descriptor on it, or -1 with errno set.
  int Create();
  const std::filesystem::path& path() const { return path_; }
  /// Renames the staging file onto the target; false with errno set when that failed, and the
  /// staging file is gone.
  bool Commit();
  void Discard();

 private:
  std::filesystem::path target_;
  std::filesystem::path path_;
};

/// Removes the staging file in use when the process is told to end, then ends it as the signal
/// would have.
void RemoveStagingFileOnTermination();
/// Removes the staging file in use, if any; safe in a signal handler.
void RemoveStagingFileNow();

/// "cannot write "FILE": REASON".
std::string CannotWrite(const std::filesystem::path& target, std::string_view reason);

/// Empty on success; otherwise what went wrong, in words, and the target is as it was (a device
/// or FIFO may have taken part of the content).
std::string WriteWholeFile(const std::filesystem::path& target, std::string_view content);

/// A whole file written in pieces, as WriteWholeFile writes it at once: the target changes only
/// when Finish succeeds (a device or FIFO takes the pieces as they come).
class FileWriter {
 public:
  FileWriter() = default;
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;
  ~FileWriter();

  /// Empty when the file can be written; otherwise what is wrong.
  std::string Open(const std::filesystem::path& target);
  /// Writes on; after a failed write the rest is dropped and Finish tells why.
  void Write(std::string_view content);
  /// Empty on success; otherwise what went wrong, and the target is as it was.
  std::string Finish();

 private:
  std::filesystem::path target_;
  std::optional<StagingFile> staging_;  // unless the target is written in place
  int descriptor_ = -1;
  int write_error_ = 0;
};

}  // namespace runner
