#!/usr/bin/env python3
"""A GTK 3 receiving program for the end-to-end tests: one window with an
entry. Every change of the entry's text is appended to the log file named by
the first argument as "text <UTF-8 hex>". The second argument is the window
title; a third, N > 0, makes the program stop reading events for one second
once the text first holds N characters."""
import sys
import time

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import Gtk  # noqa: E402


def main():
    if len(sys.argv) < 2:
        sys.stderr.write("usage: gtk_receiver.py LOGFILE [TITLE [STALL_AFTER]]\n")
        return 2
    log = open(sys.argv[1], "w", encoding="ascii")
    title = sys.argv[2] if len(sys.argv) > 2 else "korvane-receiver"
    stall_after = int(sys.argv[3]) if len(sys.argv) > 3 else 0
    stalled = [False]

    def changed(entry):
        text = entry.get_text()
        log.write("text " + text.encode("utf-8").hex() + "\n")
        log.flush()
        if stall_after > 0 and not stalled[0] and len(text) >= stall_after:
            stalled[0] = True
            time.sleep(1.0)

    window = Gtk.Window(title=title)
    window.set_default_size(500, 80)
    window.move(300, 700)
    entry = Gtk.Entry()
    entry.connect("changed", changed)
    window.add(entry)
    window.connect("destroy", Gtk.main_quit)
    window.show_all()
    entry.grab_focus()
    Gtk.main()
    return 0


if __name__ == "__main__":
    sys.exit(main())
