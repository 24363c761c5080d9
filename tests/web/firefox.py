"""Firefox ESR, headless, driven through WebDriver BiDi, the protocol Firefox
speaks itself on its remote debugging port (no driver program needed).

Everything started here is stopped by the context manager, also on errors and
time-outs: the session is ended, Firefox's process group is terminated, then
killed, and its profile removed.
"""

import json
import os
import re
import shutil
import subprocess
import tempfile

import websocket

from chromium import FORGET_JOURNALS, PageError, end_process_group, reply, wait_for
from webkit import pointer_actions

FIREFOX = shutil.which("firefox-esr") or shutil.which("firefox") or "/usr/bin/firefox-esr"

# A profile that starts straight into the page: no first-run pages, no
# default-browser question, nothing sent anywhere.
PREFERENCES = {
    "browser.shell.checkDefaultBrowser": False,
    "browser.aboutwelcome.enabled": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "app.update.disabledForTesting": True,
    "browser.startup.homepage_override.mstone": "ignore",
}


def missing():
    return [] if os.path.exists(FIREFOX) else ["Firefox ESR"]


def _plain(value):
    """A BiDi RemoteValue as plain Python, as Chromium's returnByValue gives it."""
    kind = value.get("type")
    if kind in ("undefined", "null"):
        return None
    if kind in ("string", "boolean"):
        return value["value"]
    if kind == "number":
        number = value["value"]
        return float(number) if isinstance(number, str) else number
    if kind == "array":
        return [_plain(item) for item in value.get("value", [])]
    if kind == "object":
        return {(key if isinstance(key, str) else _plain(key)): _plain(item) for key, item in value.get("value", [])}
    return None


class Browser:
    """One headless Firefox with one page; evaluate(), open(), viewport() and
    pointer() as webkit.Browser has them."""

    def __init__(self, start_timeout=60):
        self._profile = tempfile.mkdtemp(prefix="beugung-firefox-")
        self._log_path = os.path.join(self._profile, "firefox.log")
        self._start_timeout = start_timeout
        self._process = self._socket = None
        self._next_id = 0
        self.name = "Firefox"
        self.problems = []

    def __enter__(self):
        with open(os.path.join(self._profile, "user.js"), "w") as prefs:
            for name, value in PREFERENCES.items():
                prefs.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
        log = open(self._log_path, "wb")
        try:
            self._process = subprocess.Popen(
                [FIREFOX, "--headless", "--no-remote", "--profile", self._profile, "--remote-debugging-port", "0",
                 "about:blank"],
                stdin=subprocess.DEVNULL, stdout=log, stderr=log, start_new_session=True,
                env={**os.environ, "MOZ_CRASHREPORTER_DISABLE": "1"})
            log.close()

            def address():
                if self._process.poll() is not None:
                    raise PageError(f"Firefox ended with status {self._process.returncode}: {self.log_tail()}")
                with open(self._log_path, errors="replace") as f:
                    found = re.search(r"WebDriver BiDi listening on (ws://[0-9.:]+)", f.read())
                return found.group(1) if found else None

            url = wait_for(address, self._start_timeout, "Firefox's WebDriver BiDi port")
            self._socket = websocket.create_connection(url + "/session", timeout=self._start_timeout,
                                                       suppress_origin=True)
            self.send("session.new", {"capabilities": {}})
            contexts = self.send("browsingContext.getTree", {})["contexts"]
            self._context = contexts[0]["context"]
        except BaseException:
            if not log.closed:
                log.close()
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        if self._socket is not None:
            try:
                self._socket.settimeout(5)
                self.send("session.end", {}, timeout=5)
            except Exception:
                pass
            self._socket.close()
        if self._process is not None:
            end_process_group(self._process)
        shutil.rmtree(self._profile, ignore_errors=True)

    def log_tail(self, lines=20):
        try:
            with open(self._log_path, errors="replace") as f:
                return "".join(f.readlines()[-lines:])
        except OSError:
            return ""

    def send(self, method, params, timeout=60):
        self._next_id += 1
        message = reply(self._socket, {"id": self._next_id, "method": method, "params": params}, timeout,
                        lambda event: None)
        if message.get("type") == "error":
            raise PageError(f"{method}: {message.get('error')}: {message.get('message', '')}")
        return message.get("result", {})

    def evaluate(self, expression, timeout=60):
        result = self.send("script.evaluate", {"expression": f"(async () => ({expression}))()",
                                               "target": {"context": self._context}, "awaitPromise": True,
                                               "resultOwnership": "none",
                                               "serializationOptions": {"maxObjectDepth": 8}}, timeout=timeout)
        if result.get("type") == "exception":
            details = result.get("exceptionDetails", {})
            raise PageError(details.get("text") or "error")
        return _plain(result["result"])

    def open(self, url, ready_expression, timeout=60):
        self.evaluate(FORGET_JOURNALS)
        self.send("browsingContext.navigate", {"context": self._context, "url": url, "wait": "complete"},
                  timeout=timeout)
        wait_for(lambda: self.evaluate(f"document.readyState === 'complete' && Boolean({ready_expression})"),
                 timeout, f"{url} to be ready")

    def viewport(self, width, height):
        self.send("browsingContext.setViewport", {"context": self._context,
                                                  "viewport": {"width": width, "height": height}})

    def pointer(self, kind, steps):
        self.send("input.performActions", {"context": self._context, "actions": [pointer_actions(kind, steps)]})
        self.send("input.releaseActions", {"context": self._context})
