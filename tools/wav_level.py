#!/usr/bin/env python3
"""Print the RMS level (0..1) of a WAV file, such as the one OpenAL Soft's wave driver writes.

Reads PCM of 8, 16, 24 or 32 bits and 32-bit float, in plain or extensible format chunks.
"""
import array
import math
import struct
import sys

PCM, FLOAT, EXTENSIBLE = 1, 3, 0xFFFE


def chunks(data):
    pos = 12
    while pos + 8 <= len(data):
        name, size = data[pos:pos + 4], struct.unpack_from('<I', data, pos + 4)[0]
        yield name, data[pos + 8:pos + 8 + size]
        pos += 8 + size + (size & 1)


def samples(fmt, body):
    tag, _, _, _, _, bits = struct.unpack_from('<HHIIHH', fmt)
    if tag == EXTENSIBLE and len(fmt) >= 26:
        tag = struct.unpack_from('<H', fmt, 24)[0]
    if tag == FLOAT and bits == 32:
        values = array.array('f')
        values.frombytes(body[:len(body) // 4 * 4])
        return list(values)
    if tag != PCM:
        raise ValueError(f'format tag {tag} is not PCM or float')
    width = bits // 8
    if width == 1:
        return [(b - 128) / 128 for b in body]
    if width not in (2, 3, 4):
        raise ValueError(f'{bits}-bit samples are not supported')
    scale = float(1 << (bits - 1))
    return [int.from_bytes(body[i:i + width], 'little', signed=True) / scale
            for i in range(0, len(body) - width + 1, width)]


def main(path):
    with open(path, 'rb') as f:
        data = f.read()
    if data[:4] != b'RIFF' or data[8:12] != b'WAVE':
        sys.exit(f'{path}: not a WAV file')
    found = dict(chunks(data))
    if b'fmt ' not in found or b'data' not in found:
        sys.exit(f'{path}: no format or data chunk')
    try:
        xs = samples(found[b'fmt '], found[b'data'])
    except ValueError as e:
        sys.exit(f'{path}: {e}')
    print(round(math.sqrt(sum(v * v for v in xs) / len(xs)), 6) if xs else 0)


if __name__ == '__main__':
    if len(sys.argv) != 2:
        sys.exit('usage: wav_level.py FILE.wav')
    main(sys.argv[1])
