#!/usr/bin/env python3
"""The web build in headless Chromium: the page plays a run, and a profile saved in it survives a reload.

    page_check.py run URL [--out DIR]          the autopilot's run shows the track, the cat and the HUD
    page_check.py reload URL --coins N         fishbones earned in the page are there after a reload
    page_check.py screenshots URL --out DIR    loading.png, start.png, run.png and page.png, for the docs

URL is the page (index.html) as served by scripts/web.sh serve. Each check is bounded in time and
ends with a line that says what was not found.
"""
import argparse
import json
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import picture  # noqa: E402
from webdriver import Browser  # noqa: E402

STARTED = "const f = window.fishbone; return f && f.status !== 'loading' && f;"
ENDED = "const f = window.fishbone; return f && (f.status === 'exited' || f.status === 'failed') && " \
        "f.storage !== 'storing' && f;"


class CheckFailed(Exception):
    pass


def page_state(browser):
    state = browser.run("return window.fishbone || null;") or {}
    tail = "\n    ".join((state.get("output") or [])[-15:])
    return f"page status {state.get('status')}, exit {state.get('exitCode')}, storage {state.get('storage')} " \
           f"{state.get('storageError') or ''}\n  last lines of the game:\n    {tail}"


def start(browser, url, query, timeout=90):
    browser.open(url + query)
    try:
        state = browser.wait_for(STARTED, timeout, f"the game starting in {url + query}")
    except TimeoutError as error:
        raise CheckFailed(f"{error}; {page_state(browser)}") from None
    if state["status"] == "failed":
        raise CheckFailed(f"the page failed to start the game; {page_state(browser)}")


def wait_for_run(browser, out, timeout):
    """The first screenshot that shows a run, saved as out/run.png."""
    deadline = time.monotonic() + timeout
    while True:
        shot = browser.screenshot("#canvas")
        lacking = picture.missing(shot)
        if not lacking:
            break
        if time.monotonic() > deadline:
            if out:
                with open(os.path.join(out, "run-failed.png"), "wb") as f:
                    f.write(shot)
            raise CheckFailed(f"no run on the page after {timeout} s: " + "; ".join(lacking) +
                              f"\n  {page_state(browser)}")
        time.sleep(1.0)
    if out:
        with open(os.path.join(out, "run.png"), "wb") as f:
            f.write(shot)
    return shot


def check_run(args, user_data):
    with Browser(user_data, width=args.width, height=args.height) as browser:
        # An address the game refuses ends it at once; the page must say why rather than stay black.
        start(browser, args.url, "?seed=abc")
        try:
            state = browser.wait_for("const f = window.fishbone; return f.status === 'exited' && f;", args.timeout,
                                     "the game refusing ?seed=abc")
        except TimeoutError as error:
            raise CheckFailed(f"{error}; {page_state(browser)}") from None
        shown = browser.run("return document.getElementById('status').textContent;")
        if state["exitCode"] != 2 or "--seed" not in shown:
            raise CheckFailed(f"?seed=abc ends with status {state['exitCode']} and the page says {shown!r}")
        start(browser, args.url, "?bot&seed=3")
        wait_for_run(browser, args.out, args.timeout)
    print("page_check run: the page plays a run, with the track, the cat and the HUD, and says why a bad "
          "address stops the game")


def shown_coins(browser, url, timeout):
    """The fishbones the shop shows for the profile the page reads, through a dump of the shop."""
    start(browser, url, "?headless&scene=shop&frames=10&dump=shop.json")
    try:
        browser.wait_for(ENDED, timeout, "the shop's dump")
    except TimeoutError as error:
        raise CheckFailed(f"{error}; {page_state(browser)}") from None
    text = browser.run("try { return window.Module.FS.readFile('/tmp/shop.json', {encoding: 'utf8'}); }"
                       " catch (e) { return null; }")
    if not text:
        raise CheckFailed(f"the page wrote no dump of the shop; {page_state(browser)}")
    for item in json.loads(text)["objects"]:
        if item["path"] == "ShopCanvas/CoinCounter/Text":
            return item["text"]
    raise CheckFailed("the shop's dump has no ShopCanvas/CoinCounter/Text")


def check_reload(args, user_data):
    with Browser(user_data) as browser:
        start(browser, args.url, f"?headless&bot&seed=3&frames={args.frames}")
        try:
            state = browser.wait_for(ENDED, args.timeout, "the autopilot's runs ending with the profile stored")
        except TimeoutError as error:
            raise CheckFailed(f"{error}; {page_state(browser)}") from None
        if state["status"] != "exited" or state["exitCode"] != 0 or state["storage"] != "stored":
            raise CheckFailed(f"the runs did not end with the profile stored; {page_state(browser)}")
        after_reload = shown_coins(browser, args.url, args.timeout)
    if after_reload != str(args.coins):
        raise CheckFailed(f"after the reload the shop shows {after_reload} fishbones, not the {args.coins} "
                          "the runs earned")
    # The same page on a browser profile of its own starts from nothing: the fishbones came from storage.
    with Browser(os.path.join(user_data, "fresh")) as browser:
        fresh = shown_coins(browser, args.url, args.timeout)
    if fresh != "0":
        raise CheckFailed(f"a fresh browser profile shows {fresh} fishbones, not 0")
    check_failing_storage(args, os.path.join(user_data, "failing"))
    print(f"page_check reload: {after_reload} fishbones earned, stored and read back after a reload; "
          "a store that fails is shown and logged")


# Every exchange with IndexedDB fails, as when the browser's storage is full or turned off.
FAILING_STORAGE = """
(() => {
    let idbfs;
    Object.defineProperty(window, 'IDBFS', {
        configurable: true,
        get() { return idbfs; },
        set(value) {
            value.reconcile = (from, to, done) => done(new Error('QuotaExceededError (from the check)'));
            idbfs = value;
        },
    });
})();
"""


def check_failing_storage(args, user_data):
    with Browser(user_data) as browser:
        browser.run_first(FAILING_STORAGE)
        start(browser, args.url, "?headless&bot&seed=3&frames=60")
        try:
            state = browser.wait_for(ENDED, args.timeout, "the runs ending with the stores failed")
        except TimeoutError as error:
            raise CheckFailed(f"{error}; {page_state(browser)}") from None
        shown = browser.run("return document.getElementById('storage').textContent;")
    logged = [line for line in state["output"] if "Could not store the data folder /profile" in line]
    if state["storage"] != "failed" or "QuotaExceededError" not in state["storageError"]:
        raise CheckFailed(f"a failing store is reported as {state['storage']} {state['storageError']!r}")
    if "could not be saved" not in shown or not logged or "QuotaExceededError" not in logged[-1]:
        raise CheckFailed(f"a failing store is not shown and logged: the page says {shown!r}, the log {logged}")


def take_screenshots(args, user_data):
    os.makedirs(args.out, exist_ok=True)
    with Browser(os.path.join(user_data, "slow"), width=args.width, height=args.height) as browser:
        # A slow line, so that the loading bar is caught half way.
        browser.throttle(800_000)
        browser.open(args.url)
        browser.wait_for("return parseFloat(document.getElementById('fill').style.width) >= 30;", args.timeout,
                         "the loading bar moving")
        with open(os.path.join(args.out, "loading.png"), "wb") as f:
            f.write(browser.window_screenshot())
    with Browser(user_data, width=args.width, height=args.height) as browser:
        start(browser, args.url, "?bot&seed=3")
        wait_for_run(browser, None, args.timeout)
        # Past the countdown, well into the run.
        time.sleep(8.0)
        wait_for_run(browser, args.out, args.timeout)
        # The terms were accepted by the autopilot: the start screen is what a returning player sees.
        browser.wait_for("return window.fishbone.storage !== 'storing';", args.timeout, "the profile stored")
        start(browser, args.url, "")
        time.sleep(3.0)
        with open(os.path.join(args.out, "start.png"), "wb") as f:
            f.write(browser.screenshot("#canvas"))
        # The controls are under the game: a phone's player scrolls to them.
        browser.run("window.scrollTo(0, document.body.scrollHeight);")
        time.sleep(0.5)
        with open(os.path.join(args.out, "page.png"), "wb") as f:
            f.write(browser.window_screenshot())
    print(f"page_check screenshots: in {args.out}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("check", choices=["run", "reload", "screenshots"])
    parser.add_argument("url")
    parser.add_argument("--out", help="folder for the screenshots")
    parser.add_argument("--coins", type=int, help="the fishbones the native game's profile has after the runs")
    parser.add_argument("--frames", type=int, default=2800, help="frames the autopilot plays before the reload")
    parser.add_argument("--timeout", type=float, default=120, help="seconds each wait may take")
    parser.add_argument("--width", type=int, default=540)
    parser.add_argument("--height", type=int, default=960)
    args = parser.parse_args()
    if args.check == "reload" and args.coins is None:
        parser.error("reload needs --coins")
    if args.check == "screenshots" and not args.out:
        parser.error("screenshots needs --out")
    if args.out:
        os.makedirs(args.out, exist_ok=True)
    user_data = tempfile.mkdtemp(prefix="fishbone-chromium-")
    try:
        {"run": check_run, "reload": check_reload, "screenshots": take_screenshots}[args.check](args, user_data)
    except (CheckFailed, RuntimeError) as error:
        print(f"page_check {args.check}: FAILED: {error}", file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(user_data, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
