#!/usr/bin/env python3
"""A GTK 3 receiving program for the end-to-end tests: one window with an
entry. Every change of the entry's text is appended to the log file named by
the first argument as "text <UTF-8 hex>". The second argument is the window
title; a third, N > 0, makes the program stop reading events for one second
once the text first holds N characters. With a fourth, "replace", it instead
destroys its window once the text first holds N characters, before it reads
any further event, and shows a new window of its own whose entry takes the
focus; that entry's changes are logged as "other <UTF-8 hex>"."""
import sys
import time

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import GLib, Gtk  # noqa: E402


def main():
    if len(sys.argv) < 2:
        sys.stderr.write("usage: gtk_receiver.py LOGFILE [TITLE [STALL_AFTER [replace]]]\n")
        return 2
    log = open(sys.argv[1], "w", encoding="ascii")
    title = sys.argv[2] if len(sys.argv) > 2 else "korvane-receiver"
    stall_after = int(sys.argv[3]) if len(sys.argv) > 3 else 0
    replace = len(sys.argv) > 4 and sys.argv[4] == "replace"
    stalled = [False]

    def replaced_changed(entry):
        log.write("other " + entry.get_text().encode("utf-8").hex() + "\n")
        log.flush()

    def replace_window():
        window.disconnect(quit_on_destroy)
        window.destroy()
        new = Gtk.Window(title=title + "-new")
        new.set_default_size(500, 80)
        new.move(300, 500)
        other = Gtk.Entry()
        other.connect("changed", replaced_changed)
        new.add(other)
        new.connect("destroy", Gtk.main_quit)
        new.show_all()
        other.grab_focus()
        new.present()
        return False

    def changed(entry):
        text = entry.get_text()
        log.write("text " + text.encode("utf-8").hex() + "\n")
        log.flush()
        if stall_after > 0 and not stalled[0] and len(text) >= stall_after:
            stalled[0] = True
            if replace:
                # Ahead of the events already queued.
                GLib.idle_add(replace_window, priority=GLib.PRIORITY_HIGH)
            else:
                time.sleep(1.0)

    window = Gtk.Window(title=title)
    window.set_default_size(500, 80)
    window.move(300, 700)
    entry = Gtk.Entry()
    entry.connect("changed", changed)
    window.add(entry)
    quit_on_destroy = window.connect("destroy", Gtk.main_quit)
    window.show_all()
    entry.grab_focus()
    Gtk.main()
    return 0


if __name__ == "__main__":
    sys.exit(main())
