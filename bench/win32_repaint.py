"""The repaint answers of the Windows program's window under Wine, as bench/expose_probe.py takes
them of the Qt window: idle, stopped, and while its run waits for the public-IP page.

The Windows program prints no timing lines, so the run is started as a user starts it: the mouse
clicks into the name and the problem boxes, types into them and clicks "Create Problem File". The
places are those of the "Report Trouble" tab at 96 DPI (the Xvfb default), from the window's
top-left corner, frame included. The program writes its report beside itself; the report is
removed afterwards.
"""
import os
import pathlib
import signal
import subprocess
import time

NAME_BOX = (165, 85)
PROBLEM_BOX = (270, 150)
CREATE_BUTTON = (150, 328)


def wine_build(root):
    """The Windows build that scripts/test-windows ran (it leaves its Wine prefix there), and its
    Wine loader; None when there is none."""
    for folder, loader in (("build-windows", "/usr/lib/wine/wine"),
                           ("build-windows-x64", "/usr/lib/wine/wine64")):
        build = pathlib.Path(root) / folder
        if ((build / "computer-profiler.exe").exists() and (build / "wine-prefix").is_dir()
                and os.access(loader, os.X_OK)):
            return build, loader
    return None


def _xdotool(display, *args):
    subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=display), check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def _click(display, window, place):
    _xdotool(display, "mousemove", "--window", str(window), str(place[0]), str(place[1]),
             "click", "1")


def _type(display, text):
    _xdotool(display, "type", "--delay", "10", text)


def _reports(build):
    return set(build.glob("*_Trouble.txt"))


def repaint_answers(build, loader, display, env, page_host, wait_ms, probes):
    """Under the X server `display`: the repaint answers (ms, None for none) of the idle window,
    whether the stopped program answers within 1 s, the answers while the run waits wait_ms for
    the page at page_host, and the milliseconds from the click on "Create Problem File" to the
    report (None when none came)."""
    prefix = build / "wine-prefix"
    wenv = dict(env, DISPLAY=display, WINEPREFIX=str(prefix), WINEDEBUG="-all",
                PROFILER_PUBLIC_IP_HOST=page_host)
    server = str(pathlib.Path(loader).parent / "wineserver")
    from expose_probe import ExposeProbe  # libX11 through ctypes: only when it is needed
    before = _reports(build)
    results = {"idle": [], "stopped": None, "busy": [], "press": None}
    probe = ExposeProbe(display)
    proc = subprocess.Popen([loader, str(build / "computer-profiler.exe")], env=wenv,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        target = probe.find(display, "Computer Profiler", timeout=60.0)
        if target is None:
            raise RuntimeError("the Windows program's window did not show under Wine")
        time.sleep(1.0)
        results["idle"] = [probe.probe(target) for _ in range(probes)]
        proc.send_signal(signal.SIGSTOP)
        results["stopped"] = probe.probe(target, timeout=1.0)
        proc.send_signal(signal.SIGCONT)
        time.sleep(0.5)

        _click(display, target, NAME_BOX)
        _type(display, "Bench Mark")
        _click(display, target, PROBLEM_BOX)
        _type(display, "Timing")
        pressed = time.monotonic()
        _click(display, target, CREATE_BUTTON)
        time.sleep(0.5)
        deadline = pressed + wait_ms / 1000.0 - 1.0
        while time.monotonic() < deadline and len(results["busy"]) < probes:
            results["busy"].append(probe.probe(target))
        end = pressed + wait_ms / 1000.0 + 30.0
        while time.monotonic() < end:
            if _reports(build) - before:
                results["press"] = (time.monotonic() - pressed) * 1e3
                break
            time.sleep(0.01)
        return results
    finally:
        proc.send_signal(signal.SIGCONT)
        proc.kill()
        proc.wait()
        subprocess.run([server, "-k"], env=wenv, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        probe.close()
        for report in _reports(build) - before:
            report.unlink()
