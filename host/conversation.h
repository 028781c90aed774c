#pragma once
// The conversation with the cut monitor, which takes spooled jobs one job line at a time. Every
// call that can fail returns true on success.

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace host {

/// One conversation, owned by the caller for one hand-off.
struct Conversation {
  std::uint32_t monitor_id = 0;
  /// Asked for the caller's status text.
  std::function<std::string()> status;
  /// Handed the conversation's own trace lines.
  std::function<void(const std::string&)> trace;
  bool connected = false;
};

void InitConversation(Conversation& conversation, std::uint32_t monitor_id,
                      std::function<std::string()> status,
                      std::function<void(const std::string&)> trace);
/// Connects to an application, topic and item; false when the monitor refuses them.
bool ConnectConversation(Conversation& conversation, const std::string& application,
                         const std::string& topic, const std::string& item, std::uint32_t timeout);
bool ConversationReady(const Conversation& conversation);
/// Hands the monitor one block of data; false when it was not taken.
bool PokeConversation(Conversation& conversation, std::span<const char> block);
void EndConversation(Conversation& conversation);

}  // namespace host
