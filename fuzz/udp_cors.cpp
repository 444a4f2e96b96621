// The UDP correction service's reply decoder: each input is decoded as it
// stands, and again inside a frame with a good check byte (type from the
// first byte, the rest as payload), so that the decoders behind the frame
// check see every input.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "datalink/UDPCorsClient.h"
#include "platform/Notifier.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Refused logins show a box: nobody is there to press it.
  static const bool quiet = [] {
    platform::SetMessageBoxHandler([](const platform::MessageBoxRequest& r) { return platform::DefaultMessageBoxAnswer(r.type); });
    return true;
  }();
  (void)quiet;
  CUDPCorsClient client;
  client.Receive(data, static_cast<int>(size));
  if (size == 0 || size > 4096) return 0;
  std::vector<BYTE> frame = {0x24, 0x24, 0x24, 0x00, data[0]};
  const uint32_t length = static_cast<uint32_t>(size - 1);
  for (int i = 0; i < 4; ++i) frame.push_back(static_cast<BYTE>(length >> (8 * i)));
  frame.insert(frame.end(), data + 1, data + size);
  BYTE check = 0;
  for (size_t i = 4; i < frame.size(); ++i) check ^= frame[i];
  frame.push_back(check);
  client.ParseReply(frame.data(), static_cast<int>(frame.size()));
  client.Receive(frame.data(), static_cast<int>(frame.size()));
  return 0;
}
