#!/usr/bin/env python3
"""A session bus of its own whose accessibility launcher gives no answer.

Starts a dbus-daemon (it ends with this program), takes the launcher's name
(org.a11y.Bus) on it, writes the bus's address to the file named by the
first argument, and stops itself (SIGSTOP): every call to the launcher then
waits for its timeout, as with a launcher that is stopped or hung.
"""
import ctypes
import os
import signal
import subprocess
import sys

from gi.repository import Gio, GLib


def end_with_parent():
    ctypes.CDLL(None).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


def main():
    daemon = subprocess.Popen(
        ["dbus-daemon", "--session", "--nofork", "--print-address"],
        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, preexec_fn=end_with_parent)
    address = daemon.stdout.readline().decode().strip()
    flags = (Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
             | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)
    bus = Gio.DBusConnection.new_for_address_sync(address, flags, None, None)
    bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                  "RequestName", GLib.Variant("(su)", ("org.a11y.Bus", 0)), None,
                  Gio.DBusCallFlags.NONE, -1, None)
    with open(sys.argv[1] + ".part", "w") as out:
        out.write(address)
    os.rename(sys.argv[1] + ".part", sys.argv[1])
    os.kill(os.getpid(), signal.SIGSTOP)
    daemon.wait()


main()
