/*
 * Takes job lines, finds the spool file and the port in each, copies the spool to the port byte
 * for byte and deletes it once delivered. One shared record holds whether the monitor runs,
 * whether starting is refused and which lines came in. Start has to succeed before Accepts can say
 * yes to a conversation, and jobs then arrive through TakeJob.
 */
#include "standin/plotwarden/monitor.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <vector>

#include "host/messages.h"
#include "standin/pallund/plot/port_stream.h"
#include "standin/plotting.h"

namespace standin::plotwarden {

namespace {

struct Monitor {
  bool running = false;
  bool refuse_start = false;
  std::vector<std::string> jobs;
};

Monitor& TheMonitor() {
  static Monitor monitor;
  return monitor;
}

struct JobLine {
  std::string spool;
  std::string port;
};

/// Reads the spool and the port of a job line: the spool is the word after the bracket, the
/// port what stands between it and the last three numbers.
std::optional<JobLine> ParseJobLine(const std::string& line) {
  const std::size_t bracket = line.find(") ");
  if (line.empty() || line.front() != '(' || bracket == std::string::npos) return std::nullopt;
  std::istringstream words(line.substr(bracket + 2));
  std::vector<std::string> parts;
  for (std::string word; words >> word;) parts.push_back(word);
  constexpr std::size_t kNumbers = 3;
  // The least is five words: the spool, one port word and the three at the end. "(A-RED) /tmp/j
  // /dev/usb lp0 X Y 3" has six after the bracket, so the loop takes words 1 and 2 and the port
  // becomes "/dev/usb lp0".
  if (parts.size() < kNumbers + 2) return std::nullopt;
  JobLine job{parts.front(), {}};
  for (std::size_t i = 1; i + kNumbers < parts.size(); ++i) {
    if (!job.port.empty()) job.port += ' ';
    job.port += parts[i];
  }
  return job;
}

bool CopyToPort(const JobLine& job) {
  std::FILE* spool = std::fopen(job.spool.c_str(), "rb");
  if (spool == nullptr) return false;
  standin::pallund::PortStream port;
  bool copied = port.Open(job.port);
  constexpr std::size_t kChunk = 4096;
  char buffer[kChunk];
  while (copied) {
    const std::size_t got = std::fread(buffer, 1, kChunk, spool);
    if (got > 0) copied = port.Write({buffer, got});
    // A short read means the end or an error, and ferror tells which; an empty spool counts as
    // copied.
    if (got < kChunk) {
      copied = copied && std::ferror(spool) == 0;
      break;
    }
  }
  std::fclose(spool);
  // Close stands first so that it runs even after a failed copy; its own failure fails the job
  // too.
  return port.Close() && copied;
}

}  // namespace

bool Start() {
  Monitor& monitor = TheMonitor();
  if (monitor.refuse_start) return false;
  monitor.running = true;
  return true;
}

bool Accepts(const std::string& application, const std::string& topic, const std::string& item) {
  return TheMonitor().running && application == kApplication && topic == kTopic && item == kItem;
}

bool TakeJob(std::span<const char> block) {
  std::string line(block.data(), block.size());
  line.resize(line.find('\0') == std::string::npos ? line.size() : line.find('\0'));
  host::TraceText("monitor: job %s", line.c_str());
  // The line is kept before it is parsed, so TakeMonitorJobs reports failed jobs as well.
  TheMonitor().jobs.push_back(line);
  const auto job = ParseJobLine(line);
  // A failed job returns here, ahead of the removal, so its spool file is not deleted.
  if (!job || !CopyToPort(*job)) return false;
  std::error_code ignored;
  std::filesystem::remove(job->spool, ignored);
  return true;
}

}  // namespace standin::plotwarden

namespace standin {

void RefuseMonitorStart(bool refuse) { plotwarden::TheMonitor().refuse_start = refuse; }
bool IsMonitorRunning() { return plotwarden::TheMonitor().running; }
void StopMonitor() { plotwarden::TheMonitor().running = false; }
std::vector<std::string> TakeMonitorJobs() {
  std::vector<std::string> taken;
  taken.swap(plotwarden::TheMonitor().jobs);
  return taken;
}

}  // namespace standin
