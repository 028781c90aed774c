#include "standin/pallund/plot/port_stream.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/messages.h"
#include "standin/plotting.h"

namespace standin::pallund {

namespace {

constexpr int kOpenAttempts = 100;
constexpr long kOpenPauseNanoseconds = 10'000'000;  // 10 ms, so a second in all
constexpr mode_t kNewFileMode = 0644;
/// How long a write waits for a stalled reader before it looks at the user's abort again.
constexpr int kStallPollMilliseconds = 100;

/// Blocks SIGPIPE while a write runs, and swallows one that the write raised, so that a reader
/// that went away shows as a failed write.
class PipeSignalBlock {
 public:
  PipeSignalBlock() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    already_pending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_, &before_);
  }
  ~PipeSignalBlock() {
    if (!already_pending_) {
      const timespec no_wait{0, 0};
      while (sigtimedwait(&pipe_, nullptr, &no_wait) == SIGPIPE) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &before_, nullptr);
  }
  PipeSignalBlock(const PipeSignalBlock&) = delete;
  PipeSignalBlock& operator=(const PipeSignalBlock&) = delete;

 private:
  sigset_t pipe_{};
  sigset_t before_{};
  bool already_pending_ = false;
};

bool IsFifo(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
}

}  // namespace

PortStream::~PortStream() { Close(); }

bool PortStream::Open(const std::string& path) {
  Close();
  failed_ = false;
  path_ = path;
  if (path.empty()) {
    NotePlotOutputFailure("no port is named for the cutter");
    return false;
  }
  if (!IsFifo(path)) {
    descriptor_ = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kNewFileMode);
    // A device may stall as a FIFO does: its writes wait in Write too.
    struct stat status {};
    if (descriptor_ >= 0 && fstat(descriptor_, &status) == 0 && S_ISCHR(status.st_mode)) {
      fcntl(descriptor_, F_SETFL, fcntl(descriptor_, F_GETFL) | O_NONBLOCK);
    }
    if (descriptor_ < 0) NoteFailure("cannot be opened", errno);
    return descriptor_ >= 0;
  }
  // Opening a FIFO without a reader would wait for ever: try for a while, then give up.
  for (int attempt = 0; attempt < kOpenAttempts && descriptor_ < 0; ++attempt) {
    descriptor_ = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor_ >= 0 || errno != ENXIO) break;
    const timespec pause{0, kOpenPauseNanoseconds};
    nanosleep(&pause, nullptr);
  }
  if (descriptor_ < 0) NoteFailure(errno == ENXIO ? "has no reader" : "cannot be opened", errno);
  // The FIFO stays non-blocking: a write that finds it full waits in Write, where the user can
  // stop it.
  return descriptor_ >= 0;
}

bool PortStream::WaitUntilWritable() const {
  while (true) {
    if (host::IsUserAbort()) return false;
    pollfd ready{descriptor_, POLLOUT, 0};
    const int polled = poll(&ready, 1, kStallPollMilliseconds);
    if (polled < 0 && errno != EINTR) return false;
    if (polled > 0) return (ready.revents & POLLOUT) != 0;
  }
}

bool PortStream::Write(std::string_view bytes) {
  if (descriptor_ < 0 || failed_) return false;
  PipeSignalBlock block;
  while (!bytes.empty()) {
    const ssize_t written = write(descriptor_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitUntilWritable()) continue;
    if (written <= 0) {
      if (!host::IsUserAbort()) NoteFailure("took no more data", written == 0 ? EIO : errno);
      failed_ = true;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

void PortStream::NoteFailure(const char* what, int error) const {
  NotePlotOutputFailure("the port \"" + path_ + "\" " + what + ": " + std::strerror(error));
}

bool PortStream::Close() {
  if (descriptor_ < 0) return !failed_;
  const bool closed = close(descriptor_) == 0;
  if (!closed) NoteFailure("reported a failure", errno);
  descriptor_ = -1;
  return closed && !failed_;
}

}  // namespace standin::pallund
