#!/usr/bin/env python3
"""Serves one folder on 127.0.0.1 for the web build: nothing outside it, no listings."""
import argparse
import functools
import http.server
import os
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
    }

    def send_head(self):
        root = os.path.realpath(self.directory)
        path = os.path.realpath(self.translate_path(self.path))
        # A link inside the folder may point anywhere: what is served is where it leads.
        if path != root and not path.startswith(root + os.sep):
            self.send_error(404)
            return None
        if os.path.isdir(path):
            index = os.path.join(path, "index.html")
            if not os.path.isfile(index):
                self.send_error(404)
                return None
        return super().send_head()

    def end_headers(self):
        # A rebuilt game must not meet an old wasm from the cache.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        if self.server.verbose:
            super().log_message(format, *args)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=0, help="0 (the default) takes a free port")
    parser.add_argument("--quiet", action="store_true", help="no line per request")
    options = parser.parse_args()
    if not os.path.isfile(os.path.join(options.folder, "index.html")):
        sys.exit(f"{options.folder} holds no index.html: build it first (scripts/web.sh build)")
    handler = functools.partial(Handler, directory=options.folder)
    with http.server.ThreadingHTTPServer(("127.0.0.1", options.port), handler) as server:
        server.verbose = not options.quiet
        print(f"Serving {options.folder} at http://127.0.0.1:{server.server_address[1]}/", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
