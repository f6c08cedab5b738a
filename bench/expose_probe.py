"""Times, from outside the program, how soon a window under an X server repaints what was hidden.

A window of our own is mapped over the program's window and unmapped again, so that the server
sends the program a real Expose; the DAMAGE extension then reports when the program has drawn
into its window again. Each probe is the time from the unmap to that report. libX11 and
libXdamage through ctypes (no Python packages needed), and xdotool to find the window.
"""
import ctypes
import ctypes.util
import os
import select
import subprocess
import time

_x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
_damage = ctypes.CDLL(ctypes.util.find_library("Xdamage") or "libXdamage.so.1")

_x11.XOpenDisplay.restype = ctypes.c_void_p
_x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x11.XDefaultRootWindow.restype = ctypes.c_ulong
_x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_x11.XCreateSimpleWindow.restype = ctypes.c_ulong
_x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                     ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong,
                                     ctypes.c_ulong]
for _name in ("XMapRaised", "XUnmapWindow", "XDestroyWindow"):
    getattr(_x11, _name).argtypes = [ctypes.c_void_p, ctypes.c_ulong]
_x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
_x11.XFlush.argtypes = [ctypes.c_void_p]
_x11.XPending.argtypes = [ctypes.c_void_p]
_x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
_x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
_x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
_x11.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                              ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                              ctypes.POINTER(ctypes.c_uint), ctypes.POINTER(ctypes.c_uint),
                              ctypes.POINTER(ctypes.c_uint), ctypes.POINTER(ctypes.c_uint)]
_damage.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                          ctypes.POINTER(ctypes.c_int)]
_damage.XDamageCreate.restype = ctypes.c_ulong
_damage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
_damage.XDamageSubtract.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                    ctypes.c_ulong]

_damage.XDamageDestroy.argtypes = [ctypes.c_void_p, ctypes.c_ulong]

_DAMAGE_REPORT_NON_EMPTY = 3
_DAMAGE_NOTIFY = 0


class ExposeProbe:
    def __init__(self, display):
        self.dpy = _x11.XOpenDisplay(display.encode())
        if not self.dpy:
            raise RuntimeError(f"cannot open display {display}")
        event_base, error_base = ctypes.c_int(), ctypes.c_int()
        if not _damage.XDamageQueryExtension(self.dpy, ctypes.byref(event_base),
                                             ctypes.byref(error_base)):
            raise RuntimeError("the X server has no DAMAGE extension")
        self.notify = event_base.value + _DAMAGE_NOTIFY
        self.root = _x11.XDefaultRootWindow(self.dpy)

    def close(self):
        _x11.XCloseDisplay(self.dpy)

    def find(self, display, title, timeout=20.0):
        """The window whose name holds the text (found with xdotool); None when none shows in
        time."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title],
                                   env=dict(os.environ, DISPLAY=display), capture_output=True,
                                   text=True).stdout.split()
            if found:
                return int(found[0])
            time.sleep(0.05)
        return None

    def _geometry(self, window):
        root = ctypes.c_ulong()
        x, y = ctypes.c_int(), ctypes.c_int()
        w, h, border, depth = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
        _x11.XGetGeometry(self.dpy, window, ctypes.byref(root), ctypes.byref(x), ctypes.byref(y),
                          ctypes.byref(w), ctypes.byref(h), ctypes.byref(border),
                          ctypes.byref(depth))
        return x.value, y.value, w.value, h.value

    def _drain(self):
        event = ctypes.create_string_buffer(192)
        seen = False
        while _x11.XPending(self.dpy):
            _x11.XNextEvent(self.dpy, event)
            seen = seen or ctypes.c_int.from_buffer(event).value == self.notify
        return seen

    def probe(self, window, timeout=5.0):
        """Milliseconds from uncovering the window to its next drawing; None when it did not
        draw within the timeout."""
        x, y, w, h = self._geometry(window)
        damage = _damage.XDamageCreate(self.dpy, window, _DAMAGE_REPORT_NON_EMPTY)
        cover = _x11.XCreateSimpleWindow(self.dpy, self.root, x, y, max(w, 1), max(h, 1), 0, 0, 0)
        try:
            _x11.XMapRaised(self.dpy, cover)
            _x11.XSync(self.dpy, 0)
            time.sleep(0.02)  # let the program settle what covering it caused
            _x11.XSync(self.dpy, 0)
            self._drain()
            _damage.XDamageSubtract(self.dpy, damage, 0, 0)
            _x11.XSync(self.dpy, 0)
            self._drain()
            start = time.perf_counter()
            _x11.XUnmapWindow(self.dpy, cover)
            _x11.XFlush(self.dpy)
            fd = _x11.XConnectionNumber(self.dpy)
            deadline = start + timeout
            while True:
                if self._drain():
                    return (time.perf_counter() - start) * 1e3
                left = deadline - time.perf_counter()
                if left <= 0:
                    return None
                select.select([fd], [], [], left)
        finally:
            _x11.XDestroyWindow(self.dpy, cover)
            _damage.XDamageDestroy(self.dpy, damage)
            _x11.XSync(self.dpy, 0)
