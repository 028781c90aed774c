#pragma once
// A file that this module opened, closed on every way out. Close() says whether everything
// written reached the file.

#include <cstdio>
#include <filesystem>

namespace tormid::native {

class OpenFile {
 public:
  OpenFile(const std::filesystem::path& path, const char* mode)
      : file_(std::fopen(path.c_str(), mode)) {}
  ~OpenFile() { Close(); }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  bool ok() const { return file_ != nullptr; }
  std::FILE* get() const { return file_; }
  bool Close() {
    if (!file_) return false;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    return closed;
  }

 private:
  std::FILE* file_;
};

}  // namespace tormid::native
