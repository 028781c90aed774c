#pragma once
// A port: a path that takes bytes, as a device, a FIFO or a plain file. Writing to a reader
// that has gone away fails instead of ending the process, and a reader that stalls holds a
// write only until the user asks to stop.

#include <string>
#include <string_view>

namespace standin::pallund {

class PortStream {
 public:
  PortStream() = default;
  ~PortStream();
  PortStream(const PortStream&) = delete;
  PortStream& operator=(const PortStream&) = delete;

  /// Opens the path for writing; a FIFO must get a reader within a second.
  bool Open(const std::string& path);
  bool is_open() const { return descriptor_ >= 0; }
  /// Writes every byte; false when the port refused some or the user stopped the wait.
  bool Write(std::string_view bytes);
  /// False when the port reported a failure on closing or an earlier write failed.
  bool Close();

 private:
  /// Waits for a full port to take bytes again; false when it failed or the user stopped.
  bool WaitUntilWritable() const;
  /// Notes for the program why the port failed.
  void NoteFailure(const char* what, int error) const;

  std::string path_;
  int descriptor_ = -1;
  bool failed_ = false;
};

}  // namespace standin::pallund
