#pragma once
// What the modules use of the window system: the module object, message boxes, the key state
// and temporary files.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "host/entity.h"

namespace host {

using Instance = void*;

class TWindow;
class TKVGenericDialog;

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

  /// Runs a dialog modally: sets it up, plays the user's queued dialog actions, then presses
  /// OK. Gives IDOK (1) when it ended with OK, else IDCANCEL (2).
  int ExecDialog(TKVGenericDialog& dialog);
  /// The window object of a window handle: a running dialog, or the host's frame window.
  TWindow* GetParentObject(int window);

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

/// The 16 custom colours of the colour chooser, as 0x00BBGGRR values.
using CustomColours = std::array<std::uint32_t, 16>;
/// The system's colour chooser, opened fully on `initial`: the colour chosen, none when the
/// user cancelled. The user may change the custom colours.
std::optional<Rgb> ChooseColor(Rgb initial, CustomColours* custom_colours);

/// A private, unique, empty file for this process; the caller removes it.
std::filesystem::path GetTempFileName(const std::string& prefix);

}  // namespace host
