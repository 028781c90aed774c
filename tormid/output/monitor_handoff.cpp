// Handing a spooled job to the cut monitor: one job line over a conversation, the monitor
// started first when it is not running.

#include <array>
#include <cstdio>
#include <string>

#include "host/conversation.h"
#include "host/messages.h"
#include "host/state.h"
#include "host/windowing.h"
#include "tormid/exchange/module.h"
#include "tormid/output/cut_plot.h"

namespace tormid {

namespace {

constexpr const char* kMonitorProgram = "plotwdn.exe";
constexpr const char* kApplication = "Sarvello";
constexpr const char* kTopic = "Plotwarden";
constexpr const char* kItem = "PlotData";
constexpr std::uint32_t kConnectTimeout = 16;
constexpr std::size_t kJobBlockSize = 512;
/// The bracketed names of a job line are cut to this many characters.
constexpr std::size_t kJobNameLength = 64;
constexpr unsigned char kFirstPrintable = 0x20;  // below it, the control characters
constexpr unsigned char kDelete = 0x7F;

/// A name for the bracket of a job line: a ')' or a control character there would change what
/// the monitor reads as the spool file and the port.
std::string BracketField(const std::string& name) {
  std::string field = name.substr(0, kJobNameLength);
  for (char& c : field) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == ')' || byte < kFirstPrintable || byte == kDelete) c = '_';
  }
  return field;
}

/// The job block: the job line, zero-terminated, in 512 zeroed bytes; none when it is too long.
std::optional<std::array<char, kJobBlockSize>> JobBlock(const std::string& colour_name,
                                                        const std::string& spool_file,
                                                        const std::string& port,
                                                        const host::PlotDeviceInfo& device) {
  std::string line = "(";
  line.append(BracketField(Bound().state->document_name)).append("-");
  line.append(BracketField(colour_name)).append(") ");
  line.append(spool_file).append(" ").append(port);
  for (int word : {device.maker, device.model, device.port_option}) {
    line.append(" ").append(std::to_string(word));
  }
  if (line.size() >= kJobBlockSize) return std::nullopt;
  std::array<char, kJobBlockSize> block{};
  line.copy(block.data(), line.size());
  return block;
}

/// Ends a conversation on every way out.
class ConversationScope {
 public:
  explicit ConversationScope(host::Conversation& conversation) : conversation_(conversation) {}
  ~ConversationScope() { host::EndConversation(conversation_); }
  ConversationScope(const ConversationScope&) = delete;
  ConversationScope& operator=(const ConversationScope&) = delete;

 private:
  host::Conversation& conversation_;
};

}  // namespace

bool HandOffToMonitor(std::uint32_t monitor_id, const std::string& colour_name,
                      const std::string& spool_file, const std::string& port,
                      const host::PlotDeviceInfo& device) {
  if (host::GetModuleHandle(kMonitorProgram) == 0 &&
      host::LoadModule(kMonitorProgram) < host::kFirstModuleHandle) {
    host::ShowErrorNumber(host::ErrorMessage::kMonitorNotStarted);
    return false;
  }
  host::Conversation conversation;
  host::InitConversation(
      conversation, monitor_id, [] { return std::string("Message from jor 0"); },
      [](const std::string& text) { host::TraceText("===%s===", text.c_str()); });
  ConversationScope scope(conversation);
  if (!host::ConnectConversation(conversation, kApplication, kTopic, kItem, kConnectTimeout)) {
    return false;
  }
  if (!host::ConversationReady(conversation)) return false;
  const auto block = JobBlock(colour_name, spool_file, port, device);
  return block && host::PokeConversation(conversation, *block);
}

}  // namespace tormid
