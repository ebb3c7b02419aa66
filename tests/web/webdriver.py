"""A small client of chromedriver's HTTP protocol (W3C WebDriver), for headless Chromium."""
import base64
import json
import os
import shutil
import socket
import subprocess
import time
import urllib.error
import urllib.request


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Browser:
    """Headless Chromium with a software GPU on the user-data folder given (kept between sessions), its page
    width x height CSS pixels."""

    def __init__(self, user_data_dir, width=540, height=960, log_path=None):
        self.port = free_port()
        self.log = open(log_path or os.devnull, "ab")
        self.driver = subprocess.Popen(
            [shutil.which("chromedriver") or "chromedriver", f"--port={self.port}"],
            stdout=self.log, stderr=self.log)
        self.base = f"http://127.0.0.1:{self.port}"
        self.session = None
        deadline = time.monotonic() + 20
        while True:
            try:
                self._call("GET", "/status")
                break
            except (urllib.error.URLError, ConnectionError):
                if time.monotonic() > deadline or self.driver.poll() is not None:
                    self.close()
                    raise RuntimeError("chromedriver did not start")
                time.sleep(0.1)
        args = [
            "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
            "--no-sandbox", "--disable-dev-shm-usage", "--no-first-run", "--disable-extensions",
            "--mute-audio", "--autoplay-policy=no-user-gesture-required", "--hide-scrollbars",
            f"--window-size={width},{height}", f"--user-data-dir={user_data_dir}",
        ]
        caps = {"capabilities": {"alwaysMatch": {
            "browserName": "chrome",
            "goog:chromeOptions": {"binary": shutil.which("chromium") or "chromium", "args": args},
            "goog:loggingPrefs": {"browser": "ALL"},
        }}}
        try:
            self.session = self._call("POST", "/session", caps)["sessionId"]
            self.set_viewport(width, height)
        except Exception:
            self.close()
            raise

    def _call(self, method, path, body=None, timeout=60):
        data = json.dumps(body).encode() if body is not None else None
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=timeout) as response:
                return json.loads(response.read() or b"{}").get("value")
        except urllib.error.HTTPError as error:
            detail = json.loads(error.read() or b"{}").get("value", {})
            raise RuntimeError(f"webdriver {method} {path}: {detail.get('error')}: "
                               f"{str(detail.get('message', ''))[:300]}") from None

    def _session(self, method, path, body=None):
        return self._call(method, f"/session/{self.session}{path}", body)

    def set_viewport(self, width, height):
        """Sizes the window so that the page itself is width x height CSS pixels."""
        inner = self.run("return [window.innerWidth, window.innerHeight];")
        rect = self._session("GET", "/window/rect")
        self._session("POST", "/window/rect", {"width": rect["width"] + width - inner[0],
                                               "height": rect["height"] + height - inner[1]})

    def run_first(self, source):
        """Runs the script in every page this browser opens from now on, before the page's own."""
        self._session("POST", "/goog/cdp/execute", {"cmd": "Page.addScriptToEvaluateOnNewDocument",
                                                    "params": {"source": source}})

    def throttle(self, bytes_per_second):
        self._session("POST", "/chromium/network_conditions", {"network_conditions": {
            "offline": False, "latency": 5, "download_throughput": bytes_per_second,
            "upload_throughput": bytes_per_second}})

    def open(self, url):
        self._session("POST", "/url", {"url": url})

    def run(self, script, *args):
        """The value of a function body run in the page."""
        return self._session("POST", "/execute/sync", {"script": script, "args": list(args)})

    def wait_for(self, script, timeout, what):
        deadline = time.monotonic() + timeout
        while True:
            value = self.run(script)
            if value:
                return value
            if time.monotonic() > deadline:
                raise TimeoutError(f"{what}: still not so after {timeout} s")
            time.sleep(0.25)

    def screenshot(self, css_selector):
        """PNG bytes of one element."""
        element = self._session("POST", "/element", {"using": "css selector", "value": css_selector})
        key = next(iter(element))
        return base64.b64decode(self._session("GET", f"/element/{element[key]}/screenshot"))

    def window_screenshot(self):
        """PNG bytes of what the window shows."""
        return base64.b64decode(self._session("GET", "/screenshot"))

    def close(self):
        if self.session:
            try:
                self._call("DELETE", f"/session/{self.session}", timeout=20)
            except Exception:
                pass
            self.session = None
        if self.driver.poll() is None:
            self.driver.terminate()
            try:
                self.driver.wait(10)
            except subprocess.TimeoutExpired:
                self.driver.kill()
        self.log.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
