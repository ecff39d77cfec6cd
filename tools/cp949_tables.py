#!/usr/bin/env python3
"""Writes messages/cp949_tables.h, the tables of messages/cp949.h.

Made from Python's own cp949 codec:

    tools/cp949_tables.py > messages/cp949_tables.h
    tools/cp949_tables.py decode > messages/cp949_decode_tables.h

Code page 949 writes every Hangul syllable in two bytes. The 2,350 syllables of
KS X 1001 come first, in Unicode order, at B0A1 to C8FE (trail bytes A1 to FE);
the other 8,822 follow them, in Unicode order too, in the extension: leads 81 to
A0 with all trails 41-5A, 61-7A, 81-FE, then leads A1 to C6 with trails 41-5A,
61-7A, 81-A0. So one bit a syllable (is it in KS X 1001?) gives any syllable's
bytes. This script checks that for all 11,172 syllables before it writes the
bits, and stops if it does not hold.

The symbols are rows A1 and A2 (punctuation and signs), A3 (full-width forms)
and A4 (Hangul letters) of KS X 1001, each with its Unicode character.

For reading code page 949 back (messages/cp949_decode.h), the pairs that are
no syllable, the symbols and the other rows of KS X 1001 (letters, box
drawing, units, kana, hanja), each with its character, in the order of
their bytes: every one of them is in the Basic Multilingual Plane.
"""

FIRST, LAST = 0xAC00, 0xD7A3
TRAILS = list(range(0x41, 0x5B)) + list(range(0x61, 0x7B)) + list(range(0x81, 0xFF))


def check_syllables():
    in_ks = []
    extension = []
    for lead in range(0x81, 0xC7):
        for trail in TRAILS:
            if lead >= 0xA1 and trail >= 0xA1:
                continue
            extension.append(bytes([lead, trail]))
    ks_rank = extension_rank = 0
    for code in range(FIRST, LAST + 1):
        encoded = chr(code).encode("cp949")
        if 0xB0 <= encoded[0] <= 0xC8 and encoded[1] >= 0xA1:
            expected = bytes([0xB0 + ks_rank // 94, 0xA1 + ks_rank % 94])
            ks_rank += 1
            in_ks.append(True)
        else:
            expected = extension[extension_rank]
            extension_rank += 1
            in_ks.append(False)
        if encoded != expected:
            raise SystemExit(f"U+{code:04X} is {encoded.hex()}, not {expected.hex()}: the rule does not hold")
    assert ks_rank == 2350 and extension_rank == 8822
    return in_ks


def symbols():
    out = []
    for lead in (0xA1, 0xA2, 0xA3, 0xA4):
        for trail in range(0xA1, 0xFF):
            encoded = bytes([lead, trail])
            try:
                char = encoded.decode("cp949")
            except UnicodeDecodeError:
                continue
            if char.encode("cp949") == encoded and not (FIRST <= ord(char) <= LAST):
                out.append((ord(char), lead << 8 | trail))
    return sorted(out)


def others():
    out = []
    for lead in range(0x81, 0xFF):
        for trail in range(0x41, 0xFF):
            encoded = bytes([lead, trail])
            try:
                char = encoded.decode("cp949")
            except UnicodeDecodeError:
                continue
            if FIRST <= ord(char) <= LAST:
                continue
            if ord(char) > 0xFFFF or char.encode("cp949") != encoded:
                raise SystemExit(f"{encoded.hex()} is U+{ord(char):04X}: not one BMP character both ways")
            out.append((lead << 8 | trail, ord(char)))
    return out


def main():
    in_ks = check_syllables()
    words = []
    for start in range(0, len(in_ks), 64):
        bits = 0
        for offset, flag in enumerate(in_ks[start:start + 64]):
            bits |= flag << offset
        words.append(bits)
    print("// Made by tools/cp949_tables.py from Python's cp949 codec; do not edit.")
    print("#pragma once")
    print()
    print("#include <cstdint>")
    print()
    print("namespace kirvel::cp949::tables {")
    print()
    print("// Bit k of word k / 64 (bit k % 64): syllable U+AC00 + k is one of KS X 1001's.")
    print(f"inline constexpr std::uint64_t kKsSyllables[{len(words)}] = {{")
    for start in range(0, len(words), 4):
        print("    " + " ".join(f"0x{w:016X}," for w in words[start:start + 4]))
    print("};")
    print()
    table = symbols()
    print("// The symbols: a Unicode character and its two bytes, in Unicode order.")
    print("struct Symbol {")
    print("  char32_t code;")
    print("  std::uint16_t bytes;")
    print("};")
    print(f"inline constexpr Symbol kSymbols[{len(table)}] = {{")
    for start in range(0, len(table), 6):
        print("    " + " ".join(f"{{0x{c:04X}, 0x{b:04X}}}," for c, b in table[start:start + 6]))
    print("};")
    print()
    print("}  // namespace kirvel::cp949::tables")


def main_decode():
    pairs = others()
    print("// Made by tools/cp949_tables.py decode from Python's cp949 codec; do not edit.")
    print("#pragma once")
    print()
    print("#include <cstdint>")
    print()
    print("namespace kirvel::cp949::tables {")
    print()
    print("// The pairs that are no syllable: their bytes and character, in the order of the bytes.")
    print("struct Pair {")
    print("  std::uint16_t bytes;")
    print("  char16_t code;")
    print("};")
    print(f"inline constexpr Pair kOthers[{len(pairs)}] = {{")
    for start in range(0, len(pairs), 6):
        print("    " + " ".join(f"{{0x{b:04X}, 0x{c:04X}}}," for b, c in pairs[start:start + 6]))
    print("};")
    print()
    print("}  // namespace kirvel::cp949::tables")


if __name__ == "__main__":
    import sys
    main_decode() if sys.argv[1:] == ["decode"] else main()
