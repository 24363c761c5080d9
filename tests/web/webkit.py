"""WebKitGTK, the engine family of Safari, driven through WebDriver: Debian's
WebKitWebDriver starts its MiniBrowser on a private Xvfb display.

Everything started here is stopped by the context manager, also on errors and
time-outs: the WebDriver session is deleted, the driver's process group (the
browser's processes are its children) and Xvfb are terminated, then killed.
"""

import json
import os
import shutil
import socket
import subprocess
import tempfile
import urllib.error
import urllib.request

from chromium import FORGET_JOURNALS, PageError, end_process_group, wait_for

DRIVER = shutil.which("WebKitWebDriver") or "/usr/bin/WebKitWebDriver"
MINIBROWSER_PLACES = ["/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser",
                      "/usr/lib/aarch64-linux-gnu/webkit2gtk-4.1/MiniBrowser",
                      "/usr/libexec/webkit2gtk-4.1/MiniBrowser"]
XVFB = shutil.which("Xvfb") or "/usr/bin/Xvfb"


def minibrowser():
    return next((place for place in MINIBROWSER_PLACES if os.path.exists(place)), None)


def missing():
    """What WebKit's tests need and this machine lacks (webkit2gtk-driver, xvfb)."""
    return [what for what, there in (("WebKitWebDriver", os.path.exists(DRIVER)),
                                     ("MiniBrowser", minibrowser() is not None),
                                     ("Xvfb", os.path.exists(XVFB))) if not there]


def pointer_actions(kind, steps):
    """One W3C pointer input source of `kind` ("mouse" or "touch") for
    WebDriver's actions: steps are ("move", x, y), ("down",) and ("up",), x
    and y in CSS pixels of the viewport."""
    actions = []
    for step in steps:
        if step[0] == "move":
            actions.append({"type": "pointerMove", "x": int(round(step[1])), "y": int(round(step[2])),
                            "origin": "viewport", "duration": 0})
        else:
            actions.append({"type": "pointerDown" if step[0] == "down" else "pointerUp", "button": 0})
    return {"type": "pointer", "id": kind, "parameters": {"pointerType": kind}, "actions": actions}


def _free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Browser:
    """One MiniBrowser window through WebDriver.

    evaluate() runs a script body's expression in the page (a promise is
    awaited); pointer() sends W3C actions, which WebKit turns into the
    platform's own mouse or touch input.
    """

    def __init__(self, start_timeout=60):
        self._work = tempfile.mkdtemp(prefix="beugung-webkit-")
        self._log = open(os.path.join(self._work, "webkit.log"), "wb")
        self._start_timeout = start_timeout
        self._xvfb = self._driver = self._session = None
        self._port = _free_port()
        self.name = "WebKitGTK"
        # WebDriver reports no console messages: nothing to collect (chromium.run_tests).
        self.problems = []

    def __enter__(self):
        try:
            read_end, write_end = os.pipe()
            # A screen large enough for a 4K whiteboard's viewport.
            self._xvfb = subprocess.Popen([XVFB, "-displayfd", str(write_end), "-screen", "0", "3900x2300x24",
                                           "-nolisten", "tcp"], pass_fds=(write_end,), stdout=self._log,
                                          stderr=self._log, start_new_session=True)
            os.close(write_end)
            with os.fdopen(read_end) as display:
                number = display.readline().strip()
            if not number:
                raise PageError("Xvfb did not start")
            environment = {**os.environ, "DISPLAY": f":{number}", "GDK_BACKEND": "x11",
                           "WEBKIT_DISABLE_COMPOSITING_MODE": "1", "LIBGL_ALWAYS_SOFTWARE": "1"}
            self._driver = subprocess.Popen([DRIVER, f"--port={self._port}"], env=environment, stdin=subprocess.DEVNULL,
                                            stdout=self._log, stderr=self._log, start_new_session=True)

            def ready():
                if self._driver.poll() is not None:
                    raise PageError(f"WebKitWebDriver ended with status {self._driver.returncode}")
                try:
                    return self._request("GET", "/status", timeout=2)["value"].get("ready")
                except (OSError, PageError):
                    return False

            wait_for(ready, self._start_timeout, "WebKitWebDriver")
            options = {"binary": minibrowser(), "args": ["--automation"]}
            reply = self._request("POST", "/session", {"capabilities": {"alwaysMatch": {
                "webkitgtk:browserOptions": options, "pageLoadStrategy": "normal"}}}, timeout=self._start_timeout)
            self._session = reply["value"]["sessionId"]
            self.version = reply["value"]["capabilities"].get("browserVersion", "")
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        if self._session is not None:
            try:
                self._request("DELETE", f"/session/{self._session}", timeout=10)
            except Exception:
                pass
        # The browser's own processes share the driver's group.
        for process in (self._driver, self._xvfb):
            if process is not None:
                end_process_group(process)
        self._log.close()
        shutil.rmtree(self._work, ignore_errors=True)

    def log_tail(self, lines=20):
        try:
            with open(os.path.join(self._work, "webkit.log"), errors="replace") as f:
                return "".join(f.readlines()[-lines:])
        except OSError:
            return ""

    def _request(self, method, path, body=None, timeout=60):
        data = json.dumps(body).encode() if body is not None else None
        request = urllib.request.Request(f"http://127.0.0.1:{self._port}{path}", data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=timeout) as reply:
                return json.load(reply)
        except urllib.error.HTTPError as error:
            try:
                value = json.load(error).get("value", {})
            except ValueError:
                value = {}
            raise PageError(f"{method} {path}: {value.get('error', error.code)}: {value.get('message', '')}") from None

    def command(self, method, path, body=None, timeout=60):
        return self._request(method, f"/session/{self._session}{path}", body, timeout)["value"]

    def evaluate(self, expression, timeout=60):
        """The value of `expression` (a promise is awaited)."""
        self.command("POST", "/timeouts", {"script": timeout * 1000})
        value = self.command("POST", "/execute/async",
                             {"script": "const done = arguments[arguments.length - 1];"
                                        f"Promise.resolve().then(() => ({expression})).then(done, "
                                        "(e) => done({__error: String(e && e.message || e)}));", "args": []},
                             timeout=timeout + 10)
        if isinstance(value, dict) and "__error" in value:
            raise PageError(value["__error"])
        return value

    def open(self, url, ready_expression, timeout=60):
        self.evaluate(FORGET_JOURNALS)
        self.command("POST", "/url", {"url": url}, timeout=timeout)
        wait_for(lambda: self.evaluate(f"document.readyState === 'complete' && Boolean({ready_expression})"),
                 timeout, f"{url} to be ready")

    def viewport(self, width, height):
        """Sizes the window until the page's viewport is width x height CSS pixels."""
        for _ in range(4):
            inner = self.evaluate("[innerWidth, innerHeight]")
            if inner == [width, height]:
                return
            outer = self.command("GET", "/window/rect")
            self.command("POST", "/window/rect", {"x": 0, "y": 0, "width": outer["width"] + width - inner[0],
                                                  "height": outer["height"] + height - inner[1]})
            wait_for(lambda: self.evaluate("[innerWidth, innerHeight]") != inner or inner == [width, height], 10,
                     "the window's new size")
        raise PageError(f"the viewport stays {self.evaluate('[innerWidth, innerHeight]')}, not {width} x {height}")

    def pointer(self, kind, steps):
        """W3C pointer actions of `kind` ("mouse" or "touch"); WebKitGTK
        gives a touch as the mouse."""
        self.command("POST", "/actions", {"actions": [pointer_actions(kind, steps)]})
        self.command("DELETE", "/actions")
