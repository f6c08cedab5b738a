"""What a screen reader hears over AT-SPI, for the program tests: writes a line for every object
that takes the focus ("focus", its role, its name) and every name that changes ("name", the
object's role, the new name), tab-separated, to HEARD; creates READY once it listens.

Usage: /usr/bin/python3 atspi_listener.py HEARD READY"""

import sys

import pyatspi


def main():
    heard_path, ready_path = sys.argv[1], sys.argv[2]
    heard = open(heard_path, "a", buffering=1)

    def say(kind, source, text):
        role = source.getRoleName() if source is not None else ""
        heard.write("%s\t%s\t%s\n" % (kind, role, text.replace("\n", " ")))

    def on_focus(event):
        if event.detail1 == 1:
            say("focus", event.source, event.source.name or "")

    def on_name(event):
        say("name", event.source, event.source.name or "")

    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    pyatspi.Registry.registerEventListener(on_name, "object:property-change:accessible-name")
    open(ready_path, "w").close()
    pyatspi.Registry.start()


main()
