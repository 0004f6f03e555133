#pragma once
// Plays a fuzzer's script against a server's dispatch, through host events
// made by hand:
//
//   FF          one server tick
//   FE s        client s connects
//   FD s        client s disconnects
//   c  s  n ..  a packet of n bytes from client s on channel c % 16
//
// A last tick follows the script.

#include <cstddef>
#include <cstdint>

namespace Kestrum {
class NetworkedGame;
}

namespace TestSupport {

void playServerScript(Kestrum::NetworkedGame& game, int32_t clients, const uint8_t* data, size_t size);

}  // namespace TestSupport
