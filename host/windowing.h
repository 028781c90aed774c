#pragma once
// What the modules use of the window system: the module object, message boxes, the key state
// and temporary files.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

  /// The names of the module's icons and bitmaps, given once when the module starts.
  void NameResources(std::vector<std::string> names);
  bool HasResource(std::string_view name) const;

 private:
  std::string name_;
  Instance instance_;
  std::string command_line_;
  int status_ = 0;
  std::vector<std::string> resource_names_;
};

/// An icon of a module's resources; 0 is none.
using IconHandle = unsigned;
/// Non-zero when the module's resources name the icon.
IconHandle LoadIcon(const TModule& module, std::string_view name);
/// The name of a loaded icon; empty for none.
std::string IconName(IconHandle icon);

/// The screen's size for a window's client area; 0 here, where there is no screen.
inline constexpr int kCxFullScreen = 16;
inline constexpr int kCyFullScreen = 17;
int GetSystemMetrics(int index);
/// Moves and sizes a window; nothing to move here.
void MoveWindow(int window, int x, int y, int width, int height, bool repaint);

/// Window messages to the host's windows. Nothing acts on them here: they are logged.
inline constexpr int kWmCommand = 0x0111;
inline constexpr int kWmLButtonDown = 0x0201;
inline constexpr int kWmLButtonUp = 0x0202;
void PostMessage(int window, int message, int wparam, long lparam);
/// A mouse message's point as its lparam: x in the low 16 bits, y in the high 16, each cut to
/// 16 bits.
constexpr long MousePointParam(long x, long y) {
  constexpr long kWordMask = 0xFFFF;
  constexpr int kWordBits = 16;
  return ((y & kWordMask) << kWordBits) | (x & kWordMask);
}
void SendMessage(int window, int message, int wparam, long lparam);
/// The warning sound of a click that does not fit (kind -1: the plain beep); logged.
void MessageBeep(int kind);
/// Takes one pending window message; there never is one.
bool PeekMessage();

/// Message boxes: the buttons and icon they show, and the button the user pressed.
namespace message_box {
inline constexpr unsigned kOkCancel = 0x0001;
inline constexpr unsigned kIconError = 0x0010;
inline constexpr unsigned kTaskModal = 0x2000;
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
}  // namespace message_box
/// Takes the next queued answer; cancel when there is none.
int MessageBox(const std::string& text, const std::string& title, unsigned style);

/// The keys whose state a module reads.
enum class VirtualKey : int { kShift = 0x10, kControl = 0x11, kAlt = 0x12 };
/// Whether the key is down at the input, or the band position, last delivered. Before a
/// command takes its first input, the keys of that input.
bool GetKeyState(VirtualKey key);

/// Milliseconds since some fixed moment.
std::uint32_t GetTickCount();

/// Programs: a handle below 32 is none (or, from LoadModule, the reason it failed).
using ModuleHandle = unsigned;
inline constexpr ModuleHandle kFirstModuleHandle = 32;
ModuleHandle GetModuleHandle(const std::string& name);
ModuleHandle LoadModule(const std::string& name);

/// The 16 custom colours of the colour chooser, as 0x00BBGGRR values.
using CustomColours = std::array<std::uint32_t, 16>;
/// The system's colour chooser, opened fully on `initial`: the colour chosen, none when the
/// user cancelled. The user may change the custom colours.
std::optional<Rgb> ChooseColor(Rgb initial, CustomColours* custom_colours);

/// A private, unique, empty file for this process; the caller removes it.
std::filesystem::path GetTempFileName(const std::string& prefix);

/// The clipboard: formats, each holding bytes. The program puts them there; a module opens the
/// clipboard, asks what it holds and takes copies.
using ClipboardFormat = unsigned;
namespace clipboard_format {
inline constexpr ClipboardFormat kMetafilePicture = 3;
inline constexpr ClipboardFormat kLastPredefined = 12;
inline constexpr ClipboardFormat kFirstRegistered = 0xC000;
}  // namespace clipboard_format
/// The number of a registered format, the same for the same name; 0 for an empty name.
ClipboardFormat RegisterClipboardFormat(const std::string& name);
/// At most `max_length` characters of a registered format's name; empty for other formats.
std::string GetClipboardFormatName(ClipboardFormat format, std::size_t max_length);
bool OpenClipboard(int window);
void CloseClipboard();
void EmptyClipboard();
void SetClipboardData(ClipboardFormat format, std::vector<std::uint8_t> bytes);
/// The format after `format` in the order they were set; 0 after the last. 0 starts the walk.
ClipboardFormat EnumClipboardFormats(ClipboardFormat format);
bool IsClipboardFormatAvailable(ClipboardFormat format);
/// A copy of a format's bytes; none when it is not there or the clipboard is not open.
std::optional<std::vector<std::uint8_t>> GetClipboardData(ClipboardFormat format);

/// A metafile picture: how its units map to the page, its extents (hundredths of a millimetre
/// when positive) and the metafile from its header on. A placeable metafile's own header gives
/// the extents and is not part of `metafile`.
struct MetafilePicture {
  int mapping_mode = 8;  // anisotropic
  int x_extent = 0;
  int y_extent = 0;
  std::vector<std::uint8_t> metafile;
};
/// The clipboard's metafile picture, read from the bytes of a metafile file; none when the
/// clipboard holds none or it is not open.
std::optional<MetafilePicture> GetClipboardMetafilePicture();

/// The metrics of a face realised at a height in logical units (negative: the em size).
struct TextMetrics {
  int ascent = 0;
  int height = 0;  // ascent and descent
};
TextMetrics GetTextMetrics(const std::string& face_name, int height);

/// The folder that holds the system's settings files (ATM.INI among them); empty when the
/// system has none, and then no settings file is found.
std::filesystem::path GetWindowsDirectory();

}  // namespace host
