#pragma once
// What the modules use of the window system: the module object, message boxes, the key state
// and temporary files.

#include <filesystem>
#include <string>

namespace host {

using Instance = void*;

/// A module's object: it runs the module's own modal dialogs. A non-zero status means its
/// construction failed.
class TModule {
 public:
  TModule(std::string name, Instance instance, std::string command_line);
  virtual ~TModule();
  TModule(const TModule&) = delete;
  TModule& operator=(const TModule&) = delete;

  int status() const { return status_; }
  const std::string& name() const { return name_; }
  Instance instance() const { return instance_; }
  const std::string& command_line() const { return command_line_; }

 private:
  std::string name_;
  Instance instance_;
  std::string command_line_;
  int status_ = 0;
};

/// Window messages to the host's windows. Nothing acts on them here: they are logged.
inline constexpr int kWmCommand = 0x0111;
void PostMessage(int window, int message, int wparam, long lparam);
void SendMessage(int window, int message, int wparam, long lparam);

/// A private, unique, empty file for this process; the caller removes it.
std::filesystem::path GetTempFileName(const std::string& prefix);

/// The folder that holds the system's settings files (ATM.INI among them); empty when the
/// system has none, and then no settings file is found.
std::filesystem::path GetWindowsDirectory();

}  // namespace host
