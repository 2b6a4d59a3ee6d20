#!/usr/bin/env python3
"""The terminal side of the xterm receiver for the end-to-end tests: reads
the terminal raw and appends the text typed so far to the log file named by
the first argument as "text <UTF-8 hex>" after every read (DEL and BS erase
the last character, Ctrl+U the whole text). A second argument N > 0 makes it stop reading for one
second once the text first holds N characters."""
import codecs
import os
import sys
import termios
import time
import tty


def main():
    log = open(sys.argv[1], "w", encoding="ascii")
    stall_after = int(sys.argv[2]) if len(sys.argv) > 2 else 0
    stalled = False
    tty.setraw(0, termios.TCSANOW)
    decoder = codecs.getincrementaldecoder("utf-8")("replace")
    text = ""
    while True:
        data = os.read(0, 4096)
        if not data:
            return 0
        for ch in decoder.decode(data):
            if ch in ("\x7f", "\b"):
                text = text[:-1]
            elif ch == "\x15":
                text = ""
            else:
                text += ch
        log.write("text " + text.encode("utf-8").hex() + "\n")
        log.flush()
        if stall_after > 0 and not stalled and len(text) >= stall_after:
            stalled = True
            time.sleep(1.0)


if __name__ == "__main__":
    sys.exit(main())
