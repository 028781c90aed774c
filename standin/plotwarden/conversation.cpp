// The conversation that carries job lines to the cut monitor.

#include "host/conversation.h"

#include "host/messages.h"
#include "standin/plotwarden/monitor.h"

namespace host {

// Whatever the record held is replaced, and connected starts out false, so PokeConversation
// refuses blocks until ConnectConversation has succeeded.
void InitConversation(Conversation& conversation, std::uint32_t monitor_id,
                      std::function<std::string()> status,
                      std::function<void(const std::string&)> trace) {
  conversation = Conversation{monitor_id, std::move(status), std::move(trace), false};
}

// The timeout goes unused because the monitor is an object in this process and answers within the
// call.
bool ConnectConversation(Conversation& conversation, const std::string& application,
                         const std::string& topic, const std::string& item,
                         std::uint32_t /*timeout*/) {
  conversation.connected = standin::plotwarden::Accepts(application, topic, item);
  if (conversation.trace) {
    conversation.trace(conversation.connected ? "connected" : "connection refused");
  }
  return conversation.connected;
}

bool ConversationReady(const Conversation& conversation) { return conversation.connected; }

bool PokeConversation(Conversation& conversation, std::span<const char> block) {
  if (!conversation.connected) return false;
  const bool taken = standin::plotwarden::TakeJob(block);
  // The status text is asked for only when the monitor turned the job down; a poke without a
  // connection returns false with no trace.
  if (!taken && conversation.status) TraceText("%s", conversation.status().c_str());
  return taken;
}

// The callbacks stay in place, so the same record can be connected again.
void EndConversation(Conversation& conversation) { conversation.connected = false; }

}  // namespace host
