#include "runner/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "runner/phrase.h"

namespace runner {

namespace {

constexpr std::string_view kTemporarySuffix = ".XXXXXX";
constexpr mode_t kReadWriteForAll = 0666;

std::string Failure(const std::filesystem::path& target, int error) {
  return "cannot write " + Quoted(target.string()) + ": " + std::strerror(error);
}

/// The permissions a newly created file would get, as the user's umask says.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return kReadWriteForAll & ~mask;
}

bool WriteAll(int descriptor, std::string_view content) {
  while (!content.empty()) {
    const ssize_t written = ::write(descriptor, content.data(), content.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    content.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

std::string WriteWholeFile(const std::filesystem::path& target, std::string_view content) {
  const std::filesystem::path folder =
      target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  const std::string pattern =
      Join({(folder / ".").string(), target.filename().string(), kTemporarySuffix});
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int descriptor = ::mkstemp(name.data());
  if (descriptor < 0) return Failure(target, errno);

  const bool written = WriteAll(descriptor, content) && ::fchmod(descriptor, NewFileMode()) == 0 &&
                       ::fsync(descriptor) == 0;
  const int write_error = errno;
  const bool closed = ::close(descriptor) == 0;
  if (!written || !closed) {
    ::unlink(name.data());
    return Failure(target, written ? errno : write_error);
  }
  if (::rename(name.data(), target.c_str()) != 0) {
    const int rename_error = errno;
    ::unlink(name.data());
    return Failure(target, rename_error);
  }
  return {};
}

}  // namespace runner
