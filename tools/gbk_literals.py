#!/usr/bin/env python3
"""Writes a copy of a C++ source whose string and character literals hold GBK
bytes as \\x escapes, for compilers without -fexec-charset=GBK (clang).

    gbk_literals.py INPUT OUTPUT

The source is UTF-8. Comments and everything outside literals stay as they
are; inside a literal every non-ASCII character becomes the \\x escapes of its
GBK bytes, closed with "" where a hex digit follows. Raw string literals are
not supported and stop the script with a message.
"""

import sys

HEX = set("0123456789abcdefABCDEF")


def escape_literal(body, quote):
    out = []
    i = 0
    while i < len(body):
        c = body[i]
        if c == "\\":
            out.append(body[i:i + 2])
            i += 2
            continue
        if ord(c) < 0x80:
            out.append(c)
            i += 1
            continue
        try:
            data = c.encode("gbk")
        except UnicodeEncodeError:
            raise SystemExit(f"gbk_literals: {c!r} has no GBK code")
        out.append("".join(f"\\x{b:02X}" for b in data))
        i += 1
        if i < len(body) and body[i] in HEX:
            if quote != '"':
                raise SystemExit("gbk_literals: a character literal would need splitting")
            out.append('""')
    return "".join(out)


def convert(text):
    out = []
    i = 0
    n = len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            out.append(text[i:end])
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append(text[i:end])
            i = end
        elif c in "\"'":
            if c == '"' and i > 0 and text[i - 1] == "R":
                raise SystemExit("gbk_literals: raw string literals are not supported")
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(c + escape_literal(text[i + 1:j], c) + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    with open(sys.argv[1], encoding="utf-8") as f:
        text = f.read()
    converted = convert(text)
    try:
        with open(sys.argv[2], encoding="utf-8") as f:
            if f.read() == converted:
                return 0
    except OSError:
        pass
    with open(sys.argv[2], "w", encoding="utf-8") as f:
        f.write(converted)
    return 0


if __name__ == "__main__":
    sys.exit(main())
