// NMEA bytes that arrive through RTKLIB's str2str as a TCP server give the
// same results as the same bytes appended whole. The test serves the log to
// str2str's TCP client input and reads str2str's TCP server output, appending
// what arrives in the chunk sizes the socket delivers.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/GnssDecoder.h"
#include "support/Peers.h"

namespace {

// Results of one decoder fed the chunks in order: flags and text of each pass.
std::vector<std::string> Results(const std::vector<std::string>& chunks) {
  CGnssDecoder* d = nullptr;
  EXPECT_EQ(GetGpsDataPointer(&d, 0, nullptr, nullptr, nullptr, nullptr), 1);
  SetDecoderNema0183(d, 1);
  SetDecoderBin(d, 0);
  DecodeResultPointers results{};
  std::vector<std::string> out;
  char text[4096];
  for (const std::string& c : chunks) {
    AppendData(d, reinterpret_cast<const unsigned char*>(c.data()), static_cast<int>(c.size()));
    for (;;) {
      int capacity = sizeof text;
      if (DeGpsData(d, reinterpret_cast<std::intptr_t>(text), &capacity, &results) != 1) break;
      out.push_back(std::to_string(results.Nmea->SentenceFlags) + " " + std::string(text, capacity));
    }
  }
  FreeDataPointer(d);
  return out;
}

int Listener(int* port) {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(s, 1) != 0) {
    close(s);
    return -1;
  }
  socklen_t n = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
  *port = ntohs(a.sin_port);
  return s;
}

bool Readable(int fd, int ms) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, ms) > 0;
}

TEST(NmeaTcpFeed, Str2strTcpServerGivesTheSameResults) {
  if (!decodertest::HavePeer("str2str")) SKIP_OR_FAIL_UNDER_CI() << "RTKLIB's str2str (package rtklib) is needed";
  REQUIRE_DATA(decodertest::SharedData() + "/gpsd/bu353-glonass.log");
  std::ifstream in(decodertest::SharedData() + "/gpsd/bu353-glonass.log", std::ios::binary);
  std::string log;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') log += line + "\n";
  ASSERT_GT(log.size(), 1000u);

  int inPort = 0, outPort = 0;
  const int source = Listener(&inPort);
  ASSERT_GE(source, 0);
  const int probe = Listener(&outPort);  // a free port number for str2str's server
  ASSERT_GE(probe, 0);
  close(probe);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const std::string input = "tcpcli://127.0.0.1:" + std::to_string(inPort);
    const std::string output = "tcpsvr://:" + std::to_string(outPort);
    const int null = ::open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execlp("str2str", "str2str", "-in", input.c_str(), "-out", output.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  struct Stop {
    pid_t pid;
    ~Stop() {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  } stop{child};

  // str2str connects to us; we connect to it (it may still be starting).
  ASSERT_TRUE(Readable(source, 20000)) << "str2str did not connect";
  const int feed = accept(source, nullptr, nullptr);
  ASSERT_GE(feed, 0);
  int client = -1;
  for (int attempt = 0; attempt < 2000 && client < 0; ++attempt) {
    client = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(outPort));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(client, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      close(client);
      client = -1;
      Readable(feed, 10);  // wait a little for the server to come up
    }
  }
  ASSERT_GE(client, 0) << "str2str's server did not accept";
  // Line feeds go out until one arrives: from then on str2str passes every byte.
  bool through = false;
  for (int attempt = 0; attempt < 2000 && !through; ++attempt) {
    ASSERT_EQ(send(feed, "\n", 1, MSG_NOSIGNAL), 1);
    through = Readable(client, 10);
  }
  ASSERT_TRUE(through) << "nothing came through str2str";
  ASSERT_EQ(send(feed, log.data(), log.size(), MSG_NOSIGNAL), static_cast<ssize_t>(log.size()));

  std::vector<std::string> chunks;
  size_t received = 0;
  bool started = false;
  char buf[4096];
  while (received < log.size() && Readable(client, 20000)) {
    const ssize_t n = recv(client, buf, sizeof buf, 0);
    if (n <= 0) break;
    std::string c(buf, static_cast<size_t>(n));
    if (!started) {
      // The probe line feeds come first.
      const size_t first = c.find_first_not_of('\n');
      if (first == std::string::npos) continue;
      c.erase(0, first);
      started = true;
    }
    received += c.size();
    chunks.push_back(c);
  }
  close(client);
  close(feed);
  close(source);
  ASSERT_EQ(received, log.size());
  const std::vector<std::string> whole = Results({log});
  ASSERT_GT(whole.size(), 50u);
  EXPECT_EQ(Results(chunks), whole);
}

}  // namespace
