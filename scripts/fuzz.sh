#!/usr/bin/env bash
# Builds the asset-archive fuzzer with clang (libFuzzer and the address sanitizer) in build-fuzz/
# and runs it for a bounded time on a small generated seed corpus.
#   scripts/fuzz.sh [seconds]     (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
build=build-fuzz

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DHUSHLON_BUILD_FUZZERS=ON -DHUSHLON_BUILD_TESTS=OFF -DHUSHLON_BUILD_BENCH=OFF
cmake --build "$build" --target ArchiveFuzzer

corpus="$build/fuzz-corpus/archive"
mkdir -p "$corpus"

# Seeds: well-formed archives (with a real PNG entry) and a few broken ones.
python3 - "$corpus" <<'PY'
import struct, sys, zlib, os

out = sys.argv[1]

def png(w, h):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff)
    raw = b"".join(b"\0" + b"\xff\x80\x20\xff" * w for _ in range(h))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))

def archive(entries, magic=b"rawo", count=None):
    n = len(entries)
    head = magic + struct.pack("<I", n if count is None else count) + b"\0" * 24
    names = b"".join(name.encode()[:63].ljust(64, b"\0") for name, _ in entries)
    offsets, sizes, data = [], [], b""
    pos = 32 + 72 * n
    for _, body in entries:
        offsets.append(pos + len(data)); sizes.append(len(body)); data += body
    return head + names + struct.pack("<%di" % n, *offsets) + struct.pack("<%di" % n, *sizes) + data

seeds = {
    "two-entries": archive([("learn/learn.png", png(4, 4)), ("fonts/Moon-Bold.otf", b"OTTO" + b"\0" * 12)]),
    "png-first": archive([("bg_l@2x.png", png(2, 3))]),
    "duplicates": archive([("a", b"one"), ("a", b"two")]),
    "empty": archive([]),
    "wrong-magic": archive([("a", b"AAAA")], magic=b"owar"),
    "huge-count": archive([("a", b"AAAA")], count=0xffffffff),
    "short": b"rawo\x01",
}
for name, body in seeds.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(body)
PY

"$build/fuzz/ArchiveFuzzer" -max_total_time="$seconds" -max_len=65536 -timeout=10 "$corpus"
