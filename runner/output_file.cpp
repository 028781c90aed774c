/*
 * Resolves where an output really goes, writes the bytes to a temporary file or straight to a
 * device, and moves a finished temporary file onto the target. FileWriter drives this in the order
 * Open, Write, Finish, and keeps the first write error until Finish reports it. The name of the
 * temporary file is also held in process-wide storage, so that a termination signal can remove it.
 */
#include "runner/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <system_error>
#include <vector>

#include "runner/phrase.h"

namespace runner {

namespace {

constexpr std::string_view kTemporarySuffix = ".XXXXXX";
constexpr mode_t kReadWriteForAll = 0666;
/// Links followed before the target counts as a loop, as the system counts them.
constexpr int kMostLinks = 40;

/// The staging file's name where a signal handler can reach it: set while one exists.
std::array<char, PATH_MAX> staging_name{};
// Set only after the name is copied in full, so the handler does not read half a name.
volatile std::sig_atomic_t staging_in_use = 0;

// The signal is blocked while its handler runs, so the raised one waits until the return and then
// ends the process by the default action.
void OnTermination(int signal_number) {
  RemoveStagingFileNow();
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

/// The permissions a newly created file would get, as the user's umask says.
mode_t NewFileMode() {
  // The umask can only be read by setting it, so it is put back at once. A umask of 022 gives 0666
  // & ~022 = 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return kReadWriteForAll & ~mask;
}

bool WriteAll(int descriptor, std::string_view content) {
  while (!content.empty()) {
    const ssize_t written = ::write(descriptor, content.data(), content.size());
    if (written < 0 && errno == EINTR) continue;
    // A write of zero bytes sets no errno; without this the caller could store 0, which means no
    // error.
    if (written == 0) errno = ENOSPC;
    if (written <= 0) return false;
    content.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

std::string CannotWrite(const std::filesystem::path& target, std::string_view reason) {
  return Join({"cannot write ", Quoted(target.string()), ": ", reason});
}

std::optional<OutputTarget> ResolveOutputTarget(const std::filesystem::path& target,
                                                std::string& fault) {
  std::filesystem::path path = target;
  std::error_code error;
  // Follows one link a turn: a chain of 40 links still resolves, and a 41st is refused.
  for (int links = 0; std::filesystem::is_symlink(std::filesystem::symlink_status(path, error));
       ++links) {
    if (links == kMostLinks) {
      fault = CannotWrite(target, std::strerror(ELOOP));
      return std::nullopt;
    }
    const std::filesystem::path named = std::filesystem::read_symlink(path, error);
    if (error) {
      fault = CannotWrite(target, error.message());
      return std::nullopt;
    }
    // A relative link counts from the folder that holds it: /a/b naming c/d leads to /a/c/d.
    path = named.is_absolute() ? named : path.parent_path() / named;
  }
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (std::filesystem::is_directory(status)) {
    fault = CannotWrite(target, std::strerror(EISDIR));
    return std::nullopt;
  }
  // A target that does not exist yet is not direct, so it is staged like a regular file.
  const bool direct = std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
  return OutputTarget{path, direct};
}

int StagingFile::Create() {
  Discard();
  const std::filesystem::path folder =
      target_.has_parent_path() ? target_.parent_path() : std::filesystem::path(".");
  // For out/plot.txt this gives out/.plot.txt.XXXXXX, whose last six characters mkstemp replaces
  // in place; hence the writable, terminated copy below.
  const std::string pattern =
      Join({(folder / ".").string(), target_.filename().string(), kTemporarySuffix});
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int descriptor = ::mkstemp(name.data());
  if (descriptor < 0) return -1;
  path_ = name.data();
  // A name too long for the buffer is not registered: Discard still removes that file, but the
  // signal handler does not.
  if (name.size() <= staging_name.size()) {
    std::memcpy(staging_name.data(), name.data(), name.size());
    staging_in_use = 1;
  }
  // mkstemp makes the file private to its owner, and the rename would carry that mode to the
  // target.
  if (::fchmod(descriptor, NewFileMode()) != 0) {
    // Closing and unlinking may overwrite errno, so the first cause is saved for the caller.
    const int error = errno;
    ::close(descriptor);
    Discard();
    errno = error;
    return -1;
  }
  return descriptor;
}

bool StagingFile::Commit() {
  if (::rename(path_.c_str(), target_.c_str()) != 0) {
    const int error = errno;
    Discard();
    errno = error;
    return false;
  }
  // Cleared only after the rename, so a signal before it still removes the file. The emptied path
  // leaves the destructor nothing to unlink.
  staging_in_use = 0;
  path_.clear();
  return true;
}

void StagingFile::Discard() {
  staging_in_use = 0;
  if (!path_.empty()) ::unlink(path_.c_str());
  path_.clear();
}

void RemoveStagingFileNow() {
  if (staging_in_use != 0) ::unlink(staging_name.data());
  staging_in_use = 0;
}

void RemoveStagingFileOnTermination() {
  struct sigaction action = {};
  action.sa_handler = &OnTermination;
  sigemptyset(&action.sa_mask);
  for (int signal_number : {SIGTERM, SIGHUP}) ::sigaction(signal_number, &action, nullptr);
}

std::string FileWriter::Open(const std::filesystem::path& target) {
  target_ = target;
  std::string fault;
  const std::optional<OutputTarget> output = ResolveOutputTarget(target, fault);
  if (!output) return fault;
  if (output->direct) {
    // Neither creates nor truncates: the node already exists.
    descriptor_ = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
  } else {
    staging_.emplace(output->path);
    descriptor_ = staging_->Create();
  }
  if (descriptor_ < 0) return CannotWrite(target, std::strerror(errno));
  return {};
}

void FileWriter::Write(std::string_view content) {
  if (descriptor_ < 0 || write_error_ != 0) return;
  if (!WriteAll(descriptor_, content)) write_error_ = errno;
}

std::string FileWriter::Finish() {
  if (descriptor_ < 0) return CannotWrite(target_, std::strerror(EBADF));
  // A device or FIFO is written in place; a file is written beside the target, made durable
  // and then put in its place.
  if (staging_ && write_error_ == 0 && ::fsync(descriptor_) != 0) write_error_ = errno;
  // Closed even after a failed write, and before the rename, since close can itself report an
  // error. On the early returns below, the staging file stays until the destructor discards it.
  const bool closed = ::close(descriptor_) == 0;
  descriptor_ = -1;
  if (write_error_ != 0) return CannotWrite(target_, std::strerror(write_error_));
  if (!closed) return CannotWrite(target_, std::strerror(errno));
  if (staging_ && !staging_->Commit()) return CannotWrite(target_, std::strerror(errno));
  return {};
}

// Without Finish the target stays untouched: the staging member, destroyed after this body,
// unlinks its file.
FileWriter::~FileWriter() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

std::string WriteWholeFile(const std::filesystem::path& target, std::string_view content) {
  FileWriter file;
  if (std::string fault = file.Open(target); !fault.empty()) return fault;
  file.Write(content);
  return file.Finish();
}

}  // namespace runner
