"""Reads files of DT1 messages (F0 41 dev 00 3C 12 a1 a2 a3 a4 data.. sum F7) into a map from
block address to bytes, and names the addresses of the instrument's memory."""


def checksum(body):
    return (128 - sum(body) % 128) % 128


def read_dt1_file(path):
    """{(a1, a2, a3, a4): bytes} for every DT1 in the file. A message that is not a sound DT1
    (framing, model, command, checksum) fails the read: the file is the program's own."""
    with open(path, "rb") as f:
        return read_dt1_bytes(f.read())


def read_dt1_bytes(data):
    """read_dt1_file for bytes already read."""
    memory = {}
    i = 0
    while i < len(data):
        if data[i] != 0xF0:
            raise ValueError(f"byte {i}: expected F0, found {data[i]:02X}")
        end = data.index(0xF7, i)
        message = data[i:end + 1]
        if message[1] != 0x41 or message[3:6] != b"\x00\x3c\x12" or len(message) < 13:
            raise ValueError(f"byte {i}: not a DT1 message: {message[:8].hex(' ')}")
        body = message[6:-2]
        if checksum(body) != message[-2]:
            raise ValueError(f"byte {i}: wrong checksum in {message[:10].hex(' ')}")
        memory[tuple(body[:4])] = bytes(body[4:])
        i = end + 1
    return memory


# Block addresses of the memory map.
def system():
    return (0x00, 0x00, 0x00, 0x00)


def performance_common():
    return (0x01, 0x00, 0x00, 0x00)


def part(p):
    return (0x01, 0x00, 0x10 + p, 0x00)


def part_tone(p):
    return (0x02, p, 0x00, 0x00)


def temp_drum(kit, block):
    return (0x03, kit, block, 0x00)


def user_performance(n):
    return (0x04, n, 0x00, 0x00)


def user_part(n, p):
    return (0x04, n, 0x10 + p, 0x00)


def user_tone(n):
    return (0x05, n, 0x00, 0x00)


def user_drum(kit, block):
    return (0x06, kit, block, 0x00)


def user_tone_bank(memory):
    """The 128 user tones as the 6144 bytes of a tone bank file."""
    return b"".join(memory[user_tone(n)] for n in range(128))


def user_performance_bank(memory):
    """The 128 user performances (common, then parts 0-15) as a performance bank file."""
    return b"".join(memory[user_performance(n)] + b"".join(memory[user_part(n, p)] for p in range(16))
                    for n in range(128))


def user_drum_kits(memory):
    """The two user kits (blocks 0-4 each) as a drum kit file."""
    return b"".join(memory[user_drum(k, b)] for k in range(2) for b in range(5))
