#!/usr/bin/env python3
"""Writes the fuzzers' seed corpora: scripts of valid messages in the record
format each fuzzer's header describes. Run from anywhere; rewrites
fuzz/corpus/<target>/."""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
TICK, CONNECT, DISCONNECT = 0xFF, 0xFE, 0xFD
STATE, EVENT, OBJECT, HELLO, TEXT = 1, 2, 3, 6, 7


def f32(*values):
    return b"".join(struct.pack("<f", v) for v in values)


def i32(*values):
    return b"".join(struct.pack("<i", v) for v in values)


def u32(value):
    return struct.pack("<I", value)


# --- messages ---------------------------------------------------------------

def player_input(seq, buttons, aim=None, previous=None, previous_aim=None):
    out = bytes([seq])
    if previous is not None:
        out += bytes([previous]) + (f32(*previous_aim) if previous & 8 else b"")
    return out + bytes([buttons]) + (f32(*aim) if buttons & 8 else b"")


def object_create(object_id, type_id, position=(1, 1, -1), velocity=(0, 0, 0), state=0, owner=0):
    return u32(object_id) + u32(owner) + i32(type_id) + f32(*position) + f32(*velocity) + bytes([state])


def object_remove(object_id, position=(1, 1, -1)):
    return u32(object_id) + f32(*position)


def level_change(level_id, layout=(0,) * 8):
    return i32(level_id, 0) + f32(*layout)


def object_state(object_id, state, velocity=(0, 0, 0), position=(1, 1, -1)):
    return u32(object_id) + bytes([state]) + struct.pack("<3b", *velocity) + f32(*position)


def own_state(object_id, seq=None, velocity=(0, 0, 0), position=(1, 1, -1)):
    if seq is None:
        return u32(object_id)
    return u32(object_id) + bytes([seq]) + struct.pack("<3b", *velocity) + f32(*position)


def remote_state(object_id, seq, previous, buttons, velocity=None, position=(1, 1, -1)):
    out = u32(object_id) + bytes([seq, previous, buttons])
    if velocity is not None:
        out += struct.pack("<3b", *velocity) + f32(*position)
    return out


# --- script records ---------------------------------------------------------

def server_packet(channel, slot, payload):
    return bytes([channel, slot, len(payload)]) + payload


def client_packet(channel, payload):
    return bytes([channel, len(payload)]) + payload


def server_seeds():
    walk = b""
    for i, seq in enumerate(range(2, 40, 2)):
        buttons = 0x0A if i % 3 == 0 else 0x02
        walk += server_packet(STATE, 0, player_input(seq, buttons, aim=(1.5, 2.0))) + bytes([TICK, TICK])
    walk += server_packet(STATE, 0, player_input(42, 0x01, previous=0x0A, previous_aim=(1, 1)))
    walk += server_packet(STATE, 0, player_input(46, 0x09, aim=(2, 1), previous=0x08, previous_aim=(1, 1)))
    walk += bytes([TICK] * 12)

    second = bytes([CONNECT, 1]) + server_packet(HELLO, 1, b"bob") + bytes([TICK])
    second += server_packet(STATE, 1, player_input(2, 0x02)) + bytes([TICK])
    second += server_packet(EVENT, 1, bytes([0, 1])) + server_packet(TEXT, 1, b"\x00hello")
    second += bytes([DISCONNECT, 1, TICK])

    backlog = b"".join(server_packet(STATE, 0, player_input(seq % 60, 0x02)) for seq in range(2, 44, 2))
    backlog += bytes([TICK, TICK, DISCONNECT, 0, TICK])

    early = bytes([CONNECT, 2]) + server_packet(HELLO, 2, b"eve") + server_packet(HELLO, 2, b"eve")
    early += bytes([DISCONNECT, 2, TICK, CONNECT, 2, TICK])

    return {"walk": walk, "second_client": second, "backlog": backlog, "leave_at_hello": early}


def client_seeds():
    own = client_packet(OBJECT, object_create(0, 0)) + bytes([TICK] * 4)
    for seq in (2, 4, 6):
        own += client_packet(STATE, own_state(0)) + client_packet(STATE, own_state(0, seq, (3, 0, 0), (1.5, 1, -1)))
        own += bytes([TICK, TICK])

    remote = client_packet(OBJECT, object_create(3, 0, state=2))
    for seq in range(10, 30, 2):
        full = (1, 0, 0) if seq % 6 == 0 else None
        remote += client_packet(STATE, remote_state(3, seq, 0x02, 0x01, full)) + bytes([TICK, TICK])
    remote += client_packet(OBJECT, object_remove(3))

    thing = client_packet(OBJECT, object_create(20, 1, velocity=(0.01, 0, 0)))
    thing += bytes([TICK] * 3) + client_packet(STATE, object_state(20, 4, (2, 0, 0), (1.05, 1, -1)))
    thing += bytes([TICK] * 3) + client_packet(OBJECT, object_remove(20, (1.2, 1, -1))) + bytes([TICK])

    levels = client_packet(OBJECT, object_create(21, 2)) + client_packet(OBJECT, level_change(2, (1, 2, 3, 4, 5, 6, 7, 8)))
    levels += client_packet(OBJECT, object_create(22, 1)) + bytes([TICK])
    levels += client_packet(OBJECT, level_change(1)) + client_packet(OBJECT, level_change(0)) + bytes([TICK])
    levels += client_packet(TEXT, b"\x01Notice") + client_packet(EVENT, bytes([3, 1, 0, 0, 0]))

    return {"own_player": own, "remote_player": remote, "thing": thing, "levels_and_text": levels}


def game_server_seeds():
    lobby = bytes([CONNECT, 1]) + server_packet(HELLO, 1, b"Ann") + bytes([TICK, TICK])
    lobby += server_packet(TEXT, 1, b"\x00/me waves") + server_packet(TEXT, 1, b"\x00hello")
    lobby += server_packet(EVENT, 1, bytes([0, 1])) + server_packet(EVENT, 0, bytes([0, 1])) + bytes([TICK] * 4)
    lobby += server_packet(EVENT, 1, bytes([0, 0])) + bytes([DISCONNECT, 1, TICK])

    walk = b""
    for i, seq in enumerate(range(2, 40, 2)):
        buttons = 0x0C if i % 4 == 0 else 0x02
        walk += server_packet(STATE, 0, player_input(seq, buttons, aim=(20.0, 5.0))) + bytes([TICK, TICK])

    forged = server_packet(EVENT, 0, bytes([3, 5, 0, 0, 0])) + server_packet(EVENT, 0, bytes([6, 0]))
    forged += server_packet(OBJECT, 0, level_change(2)) + server_packet(HELLO, 0, b"again")
    forged += bytes([CONNECT, 2]) + server_packet(TEXT, 2, b"\x00before hello") + server_packet(EVENT, 2, bytes([0, 1]))
    forged += server_packet(HELLO, 2, b"Eve\x00tail") + bytes([DISCONNECT, 2, TICK])

    # The preamble's player readies and is sent into the fight, where the
    # match runs: long enough for the first wave to come and its enemies to
    # meet the hostile input.
    match = server_packet(EVENT, 0, bytes([0, 1])) + bytes([TICK] * 3)
    for i, seq in enumerate(range(2, 60, 2)):
        buttons = 0x0C if i % 3 == 0 else (0x01 if i % 2 else 0x02)
        match += server_packet(STATE, 0, player_input(seq, buttons, aim=(16.0, 6.0))) + bytes([TICK] * 3)
    match += bytes([TICK] * 700)
    for seq in range(0, 60, 4):
        match += server_packet(STATE, 0, player_input(seq, 0x0C, aim=(15.0 + seq / 10, 7.0))) + bytes([TICK] * 4)

    joined = server_packet(EVENT, 0, bytes([0, 1])) + bytes([TICK] * 3)
    joined += bytes([CONNECT, 1]) + server_packet(HELLO, 1, b"Bo") + bytes([TICK] * 3)
    joined += server_packet(STATE, 1, player_input(2, 0x0A, aim=(17.0, 5.0))) + bytes([TICK] * 730)
    joined += server_packet(OBJECT, 1, object_create(30, 19, state=63)) + server_packet(OBJECT, 0, level_change(1))
    joined += server_packet(EVENT, 1, bytes([0, 0])) + server_packet(STATE, 0, player_input(7, 0x0C, aim=(1e30, -1e30)))
    joined += bytes([DISCONNECT, 0, TICK] + [TICK] * 20 + [CONNECT, 0, TICK])

    return {"lobby_chat_ready": lobby, "walk_and_fire": walk, "forged_and_early": forged,
            "match_walk_and_fire": match, "match_joined_and_left": joined}


FRAME, LOSE, KEY, CHAR = 0xFE, 0xFD, 0xFC, 0xFB
WAIT_LEVEL, FIGHT_LEVEL = 1, 2
F4, TAB, ENTER, ESCAPE, BACKSPACE, SPACE = range(6)
HURT, DYING = 0x40, 0x80


def event(kind, *fields):
    return client_packet(EVENT, bytes([kind]) + b"".join(fields))


def statistics(numbers=(10, 3, 1, 4, 2), accuracy=0.5, tanks=1, ships=0, names=(b"Ann", b"Bob", b"")):
    out = bytes([7]) + b"".join(u32(n) for n in numbers) + f32(accuracy) + u32(tanks) + u32(ships)
    for name in names:
        out += bytes([len(name)]) + name
    return client_packet(EVENT, out)


def game_client_seeds():
    frame = bytes([TICK, TICK, FRAME])
    fight = client_packet(OBJECT, level_change(FIGHT_LEVEL, (2, 6, 10, 5, 18, 8, 28, 6)))

    # Every type id, at rest and moving, then again hurt and dying.
    kinds = fight + client_packet(OBJECT, object_create(0, 0, position=(19, 4.5, -1)))
    for type_id in range(40):
        kinds += client_packet(OBJECT, object_create(100 + type_id, type_id, (5 + type_id * 0.5, 6, -1), (0.01, 0, 0)))
    kinds += frame * 3
    for type_id in range(40):
        kinds += client_packet(STATE, object_state(100 + type_id, HURT | (type_id & 7), (4, -2, 0), (6, 6, -1)))
    kinds += frame * 2
    for type_id in range(40):
        kinds += client_packet(STATE, object_state(100 + type_id, DYING | HURT, (0, 0, 0), (6, 6, -1)))
    kinds += frame
    for type_id in range(0, 40, 3):
        kinds += client_packet(OBJECT, object_remove(100 + type_id))
    kinds += frame * 2

    # Battleships on every course the state byte can name.
    ships = fight
    for level, type_id in enumerate(range(16, 20)):
        for course in range(0, 64, 4):
            ships += client_packet(OBJECT, object_create(200 + level * 16 + course // 4, type_id, (10, 8, -2), state=course))
    ships += frame * 2
    for course in range(64):
        ships += client_packet(STATE, object_state(200 + course % 64, course | (HURT if course % 2 else 0)))
        ships += bytes([TICK])
    ships += frame

    # A match's events in order, with the local player and its pick-ups.
    match = fight + client_packet(OBJECT, object_create(0, 0, position=(19, 4.5, -1))) + frame
    match += event(1, i32(3)) + event(0, i32(2)) + event(3, i32(1)) + frame
    for effect in range(32, 38):
        match += event(5, bytes([1, effect]), i32(0)) + bytes([TICK])
    for stat in (7, 8, 9, 10, 38, 39):
        match += event(5, bytes([1, stat]))
    for weapon in range(28, 32):
        match += event(5, bytes([9, weapon]), i32(0)) + frame
    match += event(5, bytes([2, 0, 2])) + event(5, bytes([2, 0, 0])) + event(6, bytes([40])) + frame
    match += event(4, i32(1)) + event(3, i32(5)) + frame + event(4, i32(0)) + statistics() + frame
    match += event(2) + client_packet(OBJECT, level_change(WAIT_LEVEL)) + frame

    # Chat and notices, keys and typed text in the lobby, a lost connection.
    lobby = client_packet(OBJECT, object_create(0, 0, position=(3, 2, -1))) + frame
    lobby += client_packet(TEXT, b"\x00Ann: hello") + client_packet(TEXT, b"\x01Bob has connected.")
    lobby += client_packet(TEXT, b"\x02odd kind") + client_packet(TEXT, b"\x00" + b"%s%n" * 40) + frame
    lobby += bytes([KEY, F4, KEY, TAB]) + frame + bytes([KEY, ENTER, CHAR, ord("h"), CHAR, ord("i"), TICK])
    lobby += bytes([KEY, BACKSPACE, CHAR, 0xE9, KEY, ENTER]) + frame + bytes([KEY, ESCAPE, KEY, SPACE]) + frame
    lobby += fight + frame + client_packet(OBJECT, level_change(7)) + bytes([LOSE]) + frame
    lobby += client_packet(OBJECT, level_change(WAIT_LEVEL)) + client_packet(OBJECT, object_create(0, 0)) + frame

    # Tanks and battleships sent off at velocities near the float limit,
    # then stepped and drawn: at infinity their sounds would end the client.
    absurd = fight
    for object_id, type_id, velocity in ((300, 12, (0, -1.7e38, 0)), (301, 16, (0, -1.7e38, 0)),
                                         (302, 15, (3.4e38, 0, 0)), (303, 19, (0, 0, 1e30))):
        absurd += client_packet(OBJECT, object_create(object_id, type_id, (10, 8, -1), velocity))
    absurd += frame * 3

    return {"every_kind": kinds, "battleship_courses": ships, "match_events": match, "lobby_keys_and_text": lobby,
            "absurd_velocities": absurd}


def write(target, seeds):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(folder):
        os.remove(os.path.join(folder, name))
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    write("server_dispatch_fuzzer", server_seeds())
    write("client_dispatch_fuzzer", client_seeds())
    write("game_server_fuzzer", game_server_seeds())
    write("game_client_fuzzer", game_client_seeds())
