"""Headless Chromium driven through the DevTools protocol, and a loopback web
server for a folder: what the browser edition's test and benchmark share.

Everything started here is stopped by the context managers, also on errors and
time-outs: the server thread is shut down, Chromium's process group (it was
started in a session of its own) is terminated and then killed.
"""

import functools
import http.server
import json
import os
import shutil
import signal
import subprocess
import tempfile
import threading
import time
import traceback
import urllib.request

import websocket

CHROMIUM = shutil.which("chromium") or "/usr/bin/chromium"
# Removes the recovery journals a page left in the origin's storage, so that
# a test's next page does not open with the question to restore them.
FORGET_JOURNALS = ("(() => { try { for (const k of Object.keys(localStorage))"
                   " if (k.startsWith('beugung-messreihen:')) localStorage.removeItem(k); } catch (e) {} })()")


class Timeout(Exception):
    pass


def wait_for(condition, timeout, what):
    """Polls `condition` until it returns a true value, which it returns."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Timeout(f"waited {timeout} s for {what}")
        time.sleep(0.05)


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def log_message(self, *args):
        pass

    def log_request(self, code="-", size="-"):
        # What was asked and answered, for tests that count transfers.
        getattr(self.server, "served", []).append((self.path.split("?", 1)[0].lstrip("/"), int(code) if str(code).isdigit() else 0))


class _Listener(http.server.ThreadingHTTPServer):
    # A page, its service worker filling its cache and the manifest's icons
    # open more connections at once than the default backlog of 5 holds
    # while the machine is busy.
    request_queue_size = 128

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.served = []  # (path, status) of each request, in order


class Server:
    """Serves `folder` on 127.0.0.1 at a free port while in the with block."""

    def __init__(self, folder):
        handler = functools.partial(_QuietHandler, directory=str(folder))
        self._server = _Listener(("127.0.0.1", 0), handler)
        self.origin = f"http://127.0.0.1:{self._server.server_address[1]}"
        self.served = self._server.served
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)

    def __enter__(self):
        self._thread.start()
        return self

    def __exit__(self, *exc):
        self._server.shutdown()
        self._server.server_close()
        self._thread.join(timeout=10)


class PageError(Exception):
    pass


def reply(socket, message, timeout, on_other):
    """Sends `message` (a dict with an id) over the websocket and returns the
    message that answers it, within `timeout` seconds; every other message
    meanwhile (an event) goes to on_other."""
    socket.send(json.dumps(message))
    deadline = time.monotonic() + timeout
    while True:
        remaining = deadline - time.monotonic()
        if remaining <= 0:
            raise Timeout(f"no answer to {message['method']} within {timeout} s")
        socket.settimeout(remaining)
        try:
            answer = json.loads(socket.recv())
        except websocket.WebSocketTimeoutException:
            raise Timeout(f"no answer to {message['method']} within {timeout} s") from None
        if answer.get("id") == message["id"]:
            return answer
        on_other(answer)


def end_process_group(process):
    """Terminates the group of a process started in a session of its own,
    then kills what is left of it (a browser's helper processes too)."""
    for signum in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.killpg(process.pid, signum)
        except ProcessLookupError:
            return
        try:
            process.wait(timeout=10)
            break
        except subprocess.TimeoutExpired:
            pass
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass


class Browser:
    """One headless Chromium with one page.

    evaluate() runs an expression in the page and returns its value (awaiting a
    promise); requests, console messages and uncaught exceptions of the page
    are collected in `requests` and `problems`.
    """

    def __init__(self, start_timeout=60):
        self._profile = tempfile.mkdtemp(prefix="beugung-chromium-")
        self._log = open(os.path.join(self._profile, "chromium.log"), "wb")
        self._start_timeout = start_timeout
        self._process = None
        self._socket = None
        self._next_id = 0
        self.requests = []
        self.problems = []
        # The questions the page asked before it was left (beforeunload),
        # each answered "leave" at once, so that a test can load the page
        # anew after recording readings.
        self.leave_questions = 0

    def __enter__(self):
        # --no-sandbox: CI runs as root, where Chromium's sandbox refuses to
        # start; the page is our own, served from loopback. Shared memory goes
        # to /tmp: containers often give /dev/shm only 64 MB.
        self._process = subprocess.Popen(
            [CHROMIUM, "--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
             "--no-default-browser-check", "--disable-extensions", "--disable-background-networking",
             "--disable-dev-shm-usage", "--disable-component-update", "--disable-sync", "--remote-debugging-port=0",
             f"--user-data-dir={self._profile}", "about:blank"],
            stdin=subprocess.DEVNULL, stdout=self._log, stderr=self._log, start_new_session=True)
        try:
            port_file = os.path.join(self._profile, "DevToolsActivePort")

            def port():
                if self._process.poll() is not None:
                    raise PageError(f"Chromium ended with status {self._process.returncode}: {self.log_tail()}")
                try:
                    with open(port_file) as f:
                        text = f.readline().strip()
                    return int(text) if text else None
                except (OSError, ValueError):
                    return None

            debug_port = wait_for(port, self._start_timeout, "Chromium's DevTools port")

            def page_socket():
                with urllib.request.urlopen(f"http://127.0.0.1:{debug_port}/json/list", timeout=10) as reply:
                    pages = [t for t in json.load(reply) if t.get("type") == "page"]
                return pages[0]["webSocketDebuggerUrl"] if pages else None

            url = wait_for(page_socket, self._start_timeout, "Chromium's page")
            self._socket = websocket.create_connection(url, timeout=self._start_timeout, suppress_origin=True)
            for domain in ("Runtime", "Network", "Log", "Page"):
                self.send(f"{domain}.enable")
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        if self._socket is not None:
            try:
                self._socket.settimeout(5)
                self.send("Browser.close", timeout=5)
            except Exception:
                pass
            self._socket.close()
        if self._process is not None:
            try:
                self._process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self._signal_group(signal.SIGTERM)
                try:
                    self._process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    self._signal_group(signal.SIGKILL)
                    self._process.wait(timeout=10)
            # Helpers (renderer, GPU, zygote) share the group; none outlives it.
            self._signal_group(signal.SIGKILL)
        self._log.close()
        shutil.rmtree(self._profile, ignore_errors=True)

    def _signal_group(self, signum):
        try:
            os.killpg(self._process.pid, signum)
        except ProcessLookupError:
            pass

    def log_tail(self, lines=20):
        try:
            with open(os.path.join(self._profile, "chromium.log"), errors="replace") as f:
                return "".join(f.readlines()[-lines:])
        except OSError:
            return ""

    def _note_event(self, message):
        method = message.get("method")
        params = message.get("params", {})
        if method == "Network.requestWillBeSent":
            self.requests.append(params["request"]["url"])
        elif method == "Runtime.exceptionThrown":
            details = params["exceptionDetails"]
            self.problems.append("exception: " + details.get("exception", {}).get("description", details["text"]))
        elif method == "Runtime.consoleAPICalled" and params["type"] in ("error", "warning", "assert"):
            texts = [str(a.get("value", a.get("description", ""))) for a in params["args"]]
            self.problems.append(f"console.{params['type']}: " + " ".join(texts))
        elif method == "Page.javascriptDialogOpening" and params.get("type") == "beforeunload":
            self.leave_questions += 1
            # Answered without waiting for the reply, which arrives among
            # the messages of whatever command is waiting now.
            self._next_id += 1
            self._socket.send(json.dumps({"id": self._next_id, "method": "Page.handleJavaScriptDialog",
                                          "params": {"accept": True}}))
        elif method == "Log.entryAdded" and params["entry"]["text"].startswith(
                "Blocked attempt to show a 'beforeunload' confirmation panel"):
            # The page asks before unsaved readings are lost; where no user
            # touched it (a link's settings only), the browser leaves it
            # unasked and says so.
            pass
        elif method == "Log.entryAdded" and params["entry"]["level"] in ("error", "warning"):
            self.problems.append(f"log: {params['entry']['text']} {params['entry'].get('url', '')}")

    def send(self, method, params=None, timeout=60):
        self._next_id += 1
        message = reply(self._socket, {"id": self._next_id, "method": method, "params": params or {}}, timeout,
                        self._note_event)
        if "error" in message:
            raise PageError(f"{method}: {message['error']}")
        return message.get("result", {})

    def evaluate(self, expression, timeout=60):
        """The value of `expression` (a promise is awaited); a thrown error or
        a rejection raises PageError with its message."""
        result = self.send("Runtime.evaluate", {"expression": expression, "awaitPromise": True,
                                                "returnByValue": True, "timeout": timeout * 1000},
                           timeout=timeout + 10)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            exception = details.get("exception", {})
            raise PageError(exception.get("description") or details.get("text", "error"))
        return result["result"].get("value")

    def open(self, url, ready_expression, timeout=60, keep_journals=False):
        """Navigates to `url` and waits until `ready_expression` is true.
        The recovery journals the page left in its storage are removed first,
        unless `keep_journals`: a test's next page would otherwise open with
        the question to restore them."""
        if not keep_journals:
            self.evaluate(FORGET_JOURNALS)
        self.send("Page.navigate", {"url": url})

        def ready():
            try:
                return self.evaluate(f"document.URL === {json.dumps(url)} && document.readyState === 'complete' "
                                     f"&& Boolean({ready_expression})", timeout=timeout)
            except PageError:  # the old document went away under the expression
                return False

        wait_for(ready, timeout, f"{url} to be ready")


def missing_status(program, site):
    """None when the built site and Chromium are there. Otherwise says what is
    missing and gives the exit status: 77 (skipped), or 1 when
    BEUGUNG_REQUIRE_WEB=1 asks that the browser tests run."""
    missing = [what for what, there in (("the built site " + str(site), (site / "beugung.wasm").exists()),
                                        ("Chromium", os.path.exists(CHROMIUM))) if not there]
    if not missing:
        return None
    print(f"{program}: missing " + " and ".join(missing) + " (./dev web builds the site)")
    return 1 if os.environ.get("BEUGUNG_REQUIRE_WEB") == "1" else 77


def run_tests(tests, context, failures, clean_page=False, prepare=None, browser_type=None):
    """Runs test(context) for each test with context.site served and Chromium
    started (context.server, context.browser), one line per test and a last
    line "N passed, N failed"; the exit status. `failures` are the exception
    types of a failed check, reported in one line; anything else with its
    traceback. With `clean_page` a test also fails when the page reported an
    error or an exception while it ran. `prepare(context)` runs once before
    the first test. `browser_type`: another browser than Chromium with the
    same context manager, evaluate() and log_tail() (webkit.Browser)."""
    passed = failed = 0
    with Server(context.site) as server, (browser_type or Browser)() as browser:
        context.server, context.browser = server, browser
        if prepare:
            prepare(context)
        for test in tests:
            browser.problems.clear()
            try:
                note = test(context)
                if clean_page and browser.problems:
                    raise PageError("problems in the page: " + "; ".join(browser.problems))
                passed += 1
                print(f"ok   {test.__name__}" + (f": {note}" if note else ""), flush=True)
            except (*failures, PageError, Timeout) as error:
                failed += 1
                print(f"FAIL {test.__name__}: {error}", flush=True)
            except Exception:
                failed += 1
                print(f"FAIL {test.__name__}:\n{traceback.format_exc()}", flush=True)
        if failed:
            print(f"{getattr(browser, 'name', 'Chromium')}'s log:\n" + browser.log_tail(), flush=True)
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0
