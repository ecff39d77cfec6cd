#!/usr/bin/env python3
"""Prints each argument as a C++ string literal of its code page 949 bytes.

The program's console texts are kept as CP949 bytes in the source so that
they go out unchanged; use this to write a new text, e.g. a distributor's own
company name:  tools/cp949_literal.py '키르벨'
"""
import sys


def literal(text: str) -> str:
    out, previous_escape = [], False
    for byte in text.encode("cp949"):
        char = chr(byte)
        if byte >= 0x80:
            out.append(f"\\x{byte:02X}")
            previous_escape = True
            continue
        if previous_escape and char in "0123456789abcdefABCDEF":
            out.append('" "')  # a hex digit would extend the escape before it
        previous_escape = False
        out.append({"\\": "\\\\", '"': '\\"', "\n": "\\n"}.get(char, char))
    return '"' + "".join(out) + '"'


if __name__ == "__main__":
    for argument in sys.argv[1:]:
        print(f"{literal(argument)}  // {argument}")
