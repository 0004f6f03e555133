// How the server reads a connect request, and whose slot a request that
// finds the host full may take. The requests are the datagrams real ENet
// clients send; the slots are those of a real host, set by hand to the
// states and ages of each case, with the clock passed in.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <enet/enet.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <set>
#include <vector>

#include "net/Channels.h"
#include "net/HandshakeSlots.h"

using Kestrum::HandshakeSlots;

namespace {

using Bytes = std::vector<uint8_t>;

// An empty datagram means that the capture failed. The id comes from the client's own peer, so the
// test can compare what the server reads with what ENet really sent.
struct Captured {
    Bytes datagram;
    enet_uint32 connectId = 0;
};

// The first datagram of an attempt from an ENet client host.
Captured capturedRequest(bool compressed) {
    Captured captured;
    // A plain UDP socket plays the server, because the test wants the raw bytes before any ENet
    // host has handled them. The port is left at zero, so the system picks a free one and
    // getsockname reads it back.
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return captured;
    }
    ENetHost* client = enet_host_create(nullptr, 1, Kestrum::ChannelCount, 0, 0);
    // The compressor has to be in place before the flush, because ENet compresses a datagram as it
    // sends it.
    if (compressed) {
        enet_host_compress_with_range_coder(client);
    }
    ENetAddress server{};
    enet_address_set_host_ip(&server, "127.0.0.1");
    server.port = ntohs(address.sin_port);
    // Connecting only queues the request; the flush below puts it on the wire. Nothing ever
    // answers, so the handshake stays at its first step.
    ENetPeer* peer = enet_host_connect(client, &server, Kestrum::ChannelCount, 0);
    enet_host_flush(client);
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, 2000) == 1) {
        captured.datagram.resize(ENET_PROTOCOL_MAXIMUM_MTU);
        const ssize_t n = recv(fd, captured.datagram.data(), captured.datagram.size(), 0);
        // A failed recv returns -1, which as a size would be enormous, so it is turned into an
        // empty datagram.
        captured.datagram.resize(n > 0 ? static_cast<size_t>(n) : 0);
        // Read before the client host is destroyed, since the peer belongs to that host and goes
        // with it.
        captured.connectId = peer->connectID;
    }
    enet_host_destroy(client);
    close(fd);
    return captured;
}

// A host like the server's, with slots set by hand.
class Host {
public:
    // Without an address the host listens on no fixed port; the tests write its peers and received
    // data directly. The range coder is set because the compressed request can only be read by a
    // host that has a decompressor.
    explicit Host(size_t slots) {
        host_ = enet_host_create(nullptr, slots, Kestrum::ChannelCount, 0, 0);
        enet_host_compress_with_range_coder(host_);
    }
    ~Host() { enet_host_destroy(host_); }
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    ENetHost& operator*() const { return *host_; }
    ENetPeer& slot(size_t i) const { return host_->peers[i]; }

    // As though the host had just received bytes from from.
    void receive(const Bytes& bytes, const ENetAddress& from) {
        // The host keeps only a pointer and a length, so the bytes are copied into a member that
        // stays in place until the next call.
        received_ = bytes;
        host_->receivedData = received_.data();
        host_->receivedDataLength = received_.size();
        host_->receivedAddress = from;
    }

private:
    ENetHost* host_ = nullptr;
    // Backs the host's receivedData pointer and so must not change between receive and the reading
    // of the request.
    Bytes received_;
};

// The port stays in host byte order, as ENet keeps it in its addresses.
ENetAddress at(const char* host, uint16_t port) {
    ENetAddress address{};
    enet_address_set_host_ip(&address, host);
    address.port = port;
    return address;
}

// The top bit of the first byte says whether a sent time follows the peer id: four bytes of header
// with it, two without. The datagram must not be empty.
size_t headerSize(const Bytes& datagram) {
    return datagram[0] & 0x80 ? sizeof(ENetProtocolHeader) : offsetof(ENetProtocolHeader, sentTime);
}

// Works only on an uncompressed datagram, where the connect command directly follows the header.
// The count is big-endian on the wire, and it is copied bytewise because the vector promises no
// alignment at that offset.
void setChannelCount(Bytes& datagram, uint32_t count) {
    const uint32_t wire = htonl(count);
    std::memcpy(datagram.data() + headerSize(datagram) + offsetof(ENetProtocolConnect, channelCount), &wire, 4);
}

// Silent and Player look the same to ENet, both being connected; what tells them apart is whether
// the peer is in the silent set.
enum class Kind { Free, HalfOpen, Silent, Player };

struct SlotSetup {
    Kind kind = Kind::Free;
    const char* host = "127.0.0.9";
    uint16_t port = 1;
    // How long before Now the slot was taken.
    uint32_t heldMs = 0;
};

// Far above the longest heldMs used, 60000, so that Now minus an age never wraps below zero.
constexpr uint32_t Now = 1000000;
// The age from which a slot may go: one held for 1000 ms can be taken, one held for 999 ms is
// spared.
constexpr uint32_t GraceMs = 1000;
constexpr uint32_t NoLimit = 0xFFFFFFFF;

// Fills the slots as the cases say, oldest first, each noted at its time.
void fill(Host& host, HandshakeSlots& slots, const std::vector<SlotSetup>& setup, std::set<ENetPeer*>& silent) {
    // The clock given to sweep must not run backwards, so slots are taken in order of age and not
    // of index. Ages of 9000, 10 and 20 give sweeps at 991000 for slot 0, 999980 for slot 2 and
    // 999990 for slot 1.
    std::vector<size_t> order;
    for (size_t i = 0; i < setup.size(); ++i) {
        order.push_back(i);
    }
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return setup[a].heldMs > setup[b].heldMs; });
    for (size_t i : order) {
        ENetPeer& peer = host.slot(i);
        const SlotSetup& s = setup[i];
        if (s.kind == Kind::Free) {
            continue;
        }
        peer.state = s.kind == Kind::HalfOpen ? ENET_PEER_STATE_ACKNOWLEDGING_CONNECT : ENET_PEER_STATE_CONNECTED;
        peer.address = at(s.host, s.port);
        // The ids start at 100 and stay clear of the 555 and 999 of the requests, so no request
        // passes for a resend by accident.
        peer.connectID = static_cast<enet_uint32>(100 + i);
        if (s.kind == Kind::Silent) {
            silent.insert(&peer);
        }
        // Sweeping after each slot is filled lets the new one be noted at its own time, while
        // those before it have already been noted at theirs.
        slots.sweep(&*host, Now - s.heldMs, NoLimit);
    }
}

constexpr const char* Requester = "127.0.0.7";
constexpr uint16_t RequesterPort = 7;

// Gives the index of the chosen slot, which ENet keeps as the peer's incomingPeerID, or -1 when no
// slot is to be freed.
int slotChosen(Host& host, HandshakeSlots& slots, const std::set<ENetPeer*>& silent, uint32_t nowMs = Now,
               const char* from = Requester) {
    const HandshakeSlots::Request request{at(from, RequesterPort), 999};
    const ENetPeer* chosen = slots.slotToFree(*host, request, nowMs, GraceMs,
                                              [&](ENetPeer& peer) { return silent.count(&peer) > 0; });
    return chosen ? static_cast<int>(chosen->incomingPeerID) : -1;
}

}  // namespace

TEST(HandshakeSlots, ReadsAConnectRequestAsENetDoes) {
    const Captured compressed = capturedRequest(true);
    const Captured plain = capturedRequest(false);
    ASSERT_FALSE(compressed.datagram.empty());
    ASSERT_FALSE(plain.datagram.empty());
    // ENet sends a datagram uncompressed when compressing does not make it smaller. Without this
    // check the compressed case could quietly become a second plain one.
    ASSERT_TRUE(compressed.datagram[0] & (ENET_PROTOCOL_HEADER_FLAG_COMPRESSED >> 8)) << "clients compress it";
    // The edits below reach into the datagram by offset, which holds only if it is one header and
    // one connect command with nothing else.
    ASSERT_EQ(plain.datagram.size(), headerSize(plain.datagram) + sizeof(ENetProtocolConnect));

    struct Case {
        const char* what;
        Bytes datagram;
        bool isRequest;
        // Compared only when the datagram is accepted, so the refused cases may leave it at 0.
        enet_uint32 connectId;
    };
    std::vector<Case> cases = {
        {"compressed", compressed.datagram, true, compressed.connectId},
        {"plain", plain.datagram, true, plain.connectId},
        {"one byte short", Bytes(plain.datagram.begin(), plain.datagram.end() - 1), false, 0},
        {"header only", Bytes(plain.datagram.begin(), plain.datagram.begin() + 2), false, 0},
        {"empty", Bytes{}, false, 0},
    };
    // A client that has no peer number yet sends all twelve bits set, so the first two bytes go
    // from 0x8F 0xFF to 0x8F 0x00.
    Bytes toPeer = plain.datagram;
    toPeer[1] = 0;  // addressed to peer 0xF00, not to nobody
    cases.push_back({"for a peer", toPeer, false, 0});
    Bytes verify = plain.datagram;
    // Only the low bits name the command; the flag bits above them are kept so that the command
    // number is the one difference.
    verify[headerSize(verify)] = (verify[headerSize(verify)] & ~ENET_PROTOCOL_COMMAND_MASK) |
                                 ENET_PROTOCOL_COMMAND_VERIFY_CONNECT;
    cases.push_back({"another command", verify, false, 0});
    // Both ends of the accepted range, 1 to 255, and the first value beyond each.
    for (const uint32_t channels : {0u, 1u, 255u, 256u}) {
        Bytes bytes = plain.datagram;
        setChannelCount(bytes, channels);
        cases.push_back({channels == 0 ? "0 channels" : channels == 1 ? "1 channel" : channels == 255 ? "255 channels"
                                                                                                    : "256 channels",
                         bytes, channels >= 1 && channels <= 255, plain.connectId});
    }

    Host host(2);
    const ENetAddress from = at("127.0.0.5", 4321);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.receive(c.datagram, from);
        const auto request = HandshakeSlots::connectRequest(*host);
        ASSERT_EQ(request.has_value(), c.isRequest);
        if (request) {
            EXPECT_EQ(request->connectId, c.connectId);
            EXPECT_EQ(request->from.host, from.host);
            EXPECT_EQ(request->from.port, from.port);
        }
    }
}

TEST(HandshakeSlots, AResendIsKnownByAddressAndConnectId) {
    Host host(2);
    HandshakeSlots slots;
    std::set<ENetPeer*> silent;
    // Slot 0 is held from the requester's exact address and port, with connect id 100.
    fill(host, slots, {{Kind::HalfOpen, Requester, RequesterPort, 100}, {Kind::Free}}, silent);
    const ENetAddress from = at(Requester, RequesterPort);
    const enet_uint32 id = host.slot(0).connectID;
    EXPECT_TRUE(HandshakeSlots::isResent(*host, {from, id}));
    EXPECT_FALSE(HandshakeSlots::isResent(*host, {from, id + 1})) << "a new attempt";
    EXPECT_FALSE(HandshakeSlots::isResent(*host, {at(Requester, RequesterPort + 1), id})) << "another client";
    // Only the state changes here, so the match must cover connected peers as well as half-open
    // ones.
    host.slot(0).state = ENET_PEER_STATE_CONNECTED;
    EXPECT_TRUE(HandshakeSlots::isResent(*host, {from, id})) << "late, after the handshake";
}

// The later cases fix the order of choice. The requester's own attempt and an address and port
// holding several slots go at any age: of two slots held for 10 and 20 ms the older goes, though
// another has been held for 9000. After them come the requester's host and then the oldest, both
// only past the grace time; 2000 ms on the requester's host beats 9000 elsewhere.
TEST(HandshakeSlots, ARequestFindingTheHostFullTakesOnlyASlotThatMayGo) {
    // Held far beyond the grace time, so a player is spared for being a player and not for being
    // young.
    const SlotSetup player{Kind::Player, "127.0.0.1", 1, 60000};
    struct Case {
        const char* what;
        std::vector<SlotSetup> slots;
        int chosen;
    } cases[] = {
        {"a slot is free", {{Kind::HalfOpen, "127.0.0.2", 1, 9000}, {Kind::Free}, player, player}, -1},
        {"players never go", {player, player, player, player}, -1},
        {"an old handshake goes", {player, player, player, {Kind::HalfOpen, "127.0.0.2", 1, GraceMs}}, 3},
        {"a young one of another host is spared",
         {player, player, player, {Kind::HalfOpen, "127.0.0.2", 1, GraceMs - 1}}, -1},
        {"so is one of the requester's host on another port",
         {player, player, player, {Kind::HalfOpen, Requester, 8, GraceMs - 1}}, -1},
        {"an old silent peer goes", {player, player, player, {Kind::Silent, "127.0.0.2", 1, GraceMs}}, 3},
        {"a young silent peer is spared", {player, player, player, {Kind::Silent, "127.0.0.2", 1, 200}}, -1},
        {"the requester's own attempt first, however young",
         {{Kind::HalfOpen, "127.0.0.2", 1, 9000}, {Kind::HalfOpen, Requester, RequesterPort, 1}, player, player},
         1},
        {"then an address and port holding several slots, however young",
         {{Kind::HalfOpen, "127.0.0.2", 1, 9000}, {Kind::HalfOpen, "127.0.0.3", 5, 10},
          {Kind::Silent, "127.0.0.3", 5, 20}, player},
         2},
        {"then the requester's host",
         {{Kind::HalfOpen, "127.0.0.2", 1, 9000}, {Kind::HalfOpen, Requester, 8, 2000}, player, player}, 1},
        {"then the oldest",
         {{Kind::HalfOpen, "127.0.0.2", 1, 2000}, {Kind::Silent, "127.0.0.3", 1, 3000}, player, player}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The host has exactly as many slots as the case lists, so it is full unless one of them
        // is Free.
        Host host(c.slots.size());
        HandshakeSlots slots;
        std::set<ENetPeer*> silent;
        fill(host, slots, c.slots, silent);
        EXPECT_EQ(slotChosen(host, slots, silent), c.chosen);
    }
}

TEST(HandshakeSlots, AnAddressTakingItsOwnSlotAgainKeepsItsStanding) {
    // A flood from one host recycles the one slot it holds: its standing
    // stays old, so the next player's request takes it at once, while a
    // slot just handed to a new address is spared.
    const SlotSetup player{Kind::Player, "127.0.0.1", 1, 60000};
    for (const bool sameHost : {true, false}) {
        SCOPED_TRACE(sameHost ? "the holder asks again" : "another host takes it");
        Host host(2);
        HandshakeSlots slots;
        std::set<ENetPeer*> silent;
        fill(host, slots, {player, {Kind::HalfOpen, "127.0.0.2", 1, 5000}}, silent);
        const char* newcomer = sameHost ? "127.0.0.2" : "127.0.0.3";
        // The port differs from the holder's port 1 in both rounds, so the standing has to follow
        // the host address alone.
        const HandshakeSlots::Request request{at(newcomer, 2), 555};
        ENetPeer* slot = slots.slotToFree(*host, request, Now, GraceMs, [](ENetPeer&) { return false; });
        ASSERT_EQ(slot, &host.slot(1));
        // Called while the slot still carries the old holder's address; the new address and id are
        // written only afterwards.
        slots.handOver(*slot, request, Now);
        // ENet puts the request into the freed slot.
        slot->address = request.from;
        slot->connectID = request.connectId;
        // This sweep meets a slot whose connect id has changed and must keep the standing given by
        // handOver. Were the slot noted afresh at Now + 1, it would be only 999 ms old at the last
        // check below and be spared.
        slots.sweep(&*host, Now + 1, NoLimit);

        // The asker is a stranger to both holders, so age alone decides. Ten milliseconds on, the
        // returning host's slot counts as 5010 ms old and goes, while the new address has held its
        // slot for 10 ms.
        EXPECT_EQ(slotChosen(host, slots, silent, Now + 10, "127.0.0.4"), sameHost ? 1 : -1);
        // Exactly at the grace time the new address loses its protection as well.
        EXPECT_EQ(slotChosen(host, slots, silent, Now + GraceMs, "127.0.0.4"), 1);
    }
}
