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
volatile std::sig_atomic_t staging_in_use = 0;

void OnTermination(int signal_number) {
  RemoveStagingFileNow();
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

/// The permissions a newly created file would get, as the user's umask says.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return kReadWriteForAll & ~mask;
}

bool WriteAll(int descriptor, std::span<const std::string_view> pieces) {
  for (std::string_view content : pieces) {
    while (!content.empty()) {
      const ssize_t written = ::write(descriptor, content.data(), content.size());
      if (written < 0 && errno == EINTR) continue;
      if (written == 0) errno = ENOSPC;
      if (written <= 0) return false;
      content.remove_prefix(static_cast<std::size_t>(written));
    }
  }
  return true;
}

std::string WriteDirectly(const std::filesystem::path& target,
                          std::span<const std::string_view> content) {
  const int descriptor = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
  if (descriptor < 0) return CannotWrite(target, std::strerror(errno));
  const bool written = WriteAll(descriptor, content);
  const int write_error = errno;
  const bool closed = ::close(descriptor) == 0;
  if (!written) return CannotWrite(target, std::strerror(write_error));
  if (!closed) return CannotWrite(target, std::strerror(errno));
  return {};
}

}  // namespace

std::string CannotWrite(const std::filesystem::path& target, std::string_view reason) {
  return Join({"cannot write ", Quoted(target.string()), ": ", reason});
}

std::optional<OutputTarget> ResolveOutputTarget(const std::filesystem::path& target,
                                                std::string& fault) {
  std::filesystem::path path = target;
  std::error_code error;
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
    path = named.is_absolute() ? named : path.parent_path() / named;
  }
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (std::filesystem::is_directory(status)) {
    fault = CannotWrite(target, std::strerror(EISDIR));
    return std::nullopt;
  }
  const bool direct = std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
  return OutputTarget{path, direct};
}

int StagingFile::Create() {
  Discard();
  const std::filesystem::path folder =
      target_.has_parent_path() ? target_.parent_path() : std::filesystem::path(".");
  const std::string pattern =
      Join({(folder / ".").string(), target_.filename().string(), kTemporarySuffix});
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int descriptor = ::mkstemp(name.data());
  if (descriptor < 0) return -1;
  path_ = name.data();
  if (name.size() <= staging_name.size()) {
    std::memcpy(staging_name.data(), name.data(), name.size());
    staging_in_use = 1;
  }
  if (::fchmod(descriptor, NewFileMode()) != 0) {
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

std::string WriteWholeFile(const std::filesystem::path& target, std::string_view content) {
  return WriteWholeFile(target, std::span<const std::string_view>(&content, 1));
}

std::string WriteWholeFile(const std::filesystem::path& target,
                           std::span<const std::string_view> content) {
  std::string fault;
  const std::optional<OutputTarget> output = ResolveOutputTarget(target, fault);
  if (!output) return fault;
  if (output->direct) return WriteDirectly(target, content);

  StagingFile staging(output->path);
  const int descriptor = staging.Create();
  if (descriptor < 0) return CannotWrite(target, std::strerror(errno));
  const bool written = WriteAll(descriptor, content) && ::fsync(descriptor) == 0;
  const int write_error = errno;
  const bool closed = ::close(descriptor) == 0;
  if (!written || !closed) return CannotWrite(target, std::strerror(written ? errno : write_error));
  if (!staging.Commit()) return CannotWrite(target, std::strerror(errno));
  return {};
}

}  // namespace runner
