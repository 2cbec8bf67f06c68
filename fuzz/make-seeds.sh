#!/usr/bin/env bash
# Writes the seed corpora of the fuzz targets into fuzz/corpus/TARGET: one valid file of each
# kind the target reads and a few valid messages, made by the command line tool against its
# built-in simulated instrument. Run from the repository with a built dev tree; the seeds are
# kept in the repository, so this is only needed when a file format changes.
set -euo pipefail
cd "$(dirname "$0")/.."
cli="${CLI:-build/dev/src/cli/patchora-cli}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
run() { "$cli" --data-dir "$work/data" --sim "$@" > /dev/null; }

run demo -o "$work/demo"
run receive tone-bank -o "$work/bank.rtb"
run receive performance-bank -o "$work/bank.rpb"
run receive drum-kits -o "$work/kits.rdk"
run export drum-map -o "$work/kit.map"

# A few messages: an identity request and reply, a tone request and its answer, a parameter
# change, channel messages with running status, and real-time bytes inside SysEx.
msg() { printf "$1" > "$2"; }
messages="$work/messages"
mkdir -p "$messages"
msg '\xF0\x7E\x7F\x06\x01\xF7' "$messages/identity-request"
msg '\xF0\x7E\x10\x06\x02\x41\x3C\x00\x00\x00\x01\x00\x02\x00\xF7' "$messages/identity-reply"
msg '\xF0\x41\x10\x00\x3C\x11\x05\x00\x00\x00\x00\x00\x00\x30\x4B\xF7' "$messages/tone-request"
head -c 60 "$work/bank.rtb" > "$messages/tone-answer"
msg '\xF0\x41\x10\x00\x3C\x12\x01\x00\x00\x0C\x02\x71\xF7' "$messages/parameter-change"
msg '\x90\x3C\x64\x3E\x64\x80\x3C\x00\xB0\x07\x7F\xC0\x05' "$messages/channel-messages"
msg '\xF0\x41\xF8\x10\x00\x3C\xFE\x12\x01\x00\x00\x0C\x02\x71\xF7' "$messages/real-time-inside-sysex"

seed() { mkdir -p "fuzz/corpus/$1"; cp "${@:2}" "fuzz/corpus/$1/"; }
rm -rf fuzz/corpus
# The data file loader takes the small files whole and the large ones as short descriptions:
# a length selector (the place of the length in the target's table), a message number and the
# file's bytes from that message on (see fuzz/FuzzLoadDataFile.cpp).
seed FuzzLoadDataFile "$work/demo/demo.rbf" "$work/demo/demo.r_s" "$work/bank.rtb" "$work/kits.rdk" \
  "$work/data/tonebn0.dat"
python3 - "$work" fuzz/corpus <<'PY'
import sys
work, corpus = sys.argv[1], sys.argv[2]
read = lambda name: open(f"{work}/{name}", "rb").read()
def described(name, selector, message, body):
    with open(f"{corpus}/FuzzLoadDataFile/{name}", "wb") as f:
        f.write(bytes([selector, message >> 8, message & 255]) + body)
perf, rpb, rsa = read("data/perfbn0.dat"), read("bank.rpb"), read("demo/demo.rsa")
system, buffer = read("demo/demo.r_s"), read("demo/demo.rbf")
described("raw-performance-bank-start", 5, 0, perf[:1500])
described("performance-bank-start", 6, 0, rpb[:2 * 807])
described("all-user-banks-start", 7, 0, rsa[:807])
described("all-user-banks-tones", 7, 2176, rsa[103296:103296 + 120])   # after 128 x 17 messages
described("all-user-banks-kits", 7, 2304, rsa[103296 + 7680:])        # after the 128 tones
described("backup-start", 8, 0, system + buffer[:900])
# Performance library files of one and two entries (common and 16 parts of each bank entry),
# and the start of a bank, which the target reads as a bank whose rest is zeros.
def entry(n):
    at = n * 807
    record = rpb[at + 10:at + 85]
    for p in range(16):
        record += rpb[at + 87 + p * 45 + 10:at + 87 + p * 45 + 43]
    return record
import os
os.makedirs(f"{corpus}/FuzzPerformanceLibrary", exist_ok=True)
open(f"{corpus}/FuzzPerformanceLibrary/one-entry.rpl", "wb").write(entry(0))
open(f"{corpus}/FuzzPerformanceLibrary/two-entries.rpl", "wb").write(entry(1) + entry(2))
open(f"{corpus}/FuzzPerformanceLibrary/bank-start", "wb").write(rpb[:1000])
PY
# The raw bank reader takes the small drum kit file whole and the banks as short descriptions:
# a kind (0 performances, 1 tones, 2 drum kits), a record number and the image's bytes from that
# record on (see fuzz/FuzzRawBankImages.cpp).
seed FuzzRawBankImages "$work/data/drumbn0.dat"
python3 - "$work/data" fuzz/corpus/FuzzRawBankImages <<'PY'
import sys
data, corpus = sys.argv[1], sys.argv[2]
read = lambda name: open(f"{data}/{name}", "rb").read()
def described(name, kind, record, body):
    open(f"{corpus}/{name}", "wb").write(bytes([kind, record]) + body)
perf, tones, kits = read("perfbn0.dat"), read("tonebn0.dat"), read("drumbn0.dat")
described("performances-start", 0, 0, perf[:2 * 603])
described("performances-last", 0, 127, perf[127 * 603:])
described("tones-start", 1, 0, tones[:4 * 48])
described("tones-last", 1, 127, tones[127 * 48:])
described("drum-kit-second", 2, 1, kits[549:])
PY
seed FuzzDispatchIncomingSysex "$messages"/*
seed FuzzMessageAssembler "$messages"/*
printf '[Editor]\n0\n0\n1\n2\n0\n1\n0\nscript.txt\n' > "$work/Patchora.ini"
seed FuzzTextAndSetReaders "$work/kit.map" "$work/Patchora.ini" "$work/bank.rpb"
# The librarian and set readers take the files they are usually given: library entries, banks.
seed FuzzBufferLibrary "$work/demo/demo.rbf"
cp "$work/demo/demo.rbf" fuzz/corpus/FuzzBufferLibrary/one-entry._bl
seed FuzzToneLibrary "$work/bank.rtb"
seed FuzzMfxSetReader "$work/bank.rtb" "$work/data/tonebn0.dat"
# The arpeggiator's list takes set files whole and the banks as short descriptions: a form (0 the
# raw preset image, 1 the SysEx dump), a record number and the bank's bytes from that record on
# (see fuzz/FuzzArpeggioSetList.cpp).
mkdir -p fuzz/corpus/FuzzArpeggioSetList
python3 - "$work" fuzz/corpus/FuzzArpeggioSetList <<'PY'
import sys
work, corpus = sys.argv[1], sys.argv[2]
perf, dump = open(f"{work}/data/perfbn0.dat", "rb").read(), open(f"{work}/bank.rpb", "rb").read()
def write(name, data):
    open(f"{corpus}/{name}", "wb").write(data)
# A set file: each record a name and the ten settings of a performance.
write("sets-3", b"".join(perf[r * 603:r * 603 + 12] + perf[r * 603 + 62:r * 603 + 72] for r in range(3)))
write("preset-image-start", bytes([0, 0]) + perf[:2 * 603])
write("preset-image-last", bytes([0, 127]) + perf[127 * 603:])
write("dump-start", bytes([1, 0]) + dump[:2 * 807])
write("dump-last", bytes([1, 127]) + dump[127 * 807:])
PY
# The message targets take a first byte of their own before the stream.
for f in fuzz/corpus/FuzzMessageAssembler/*; do { printf '\x07'; cat "$f"; } > "$f.tmp" && mv "$f.tmp" "$f"; done
ls -R fuzz/corpus | head -40
