#!/usr/bin/env python3
"""Serves the web build (build-web/) on this machine only, for playing it in
a browser and for the browser tests: ./do web --serve runs it.

  serve.py DIR [--port N] [--host 127.0.0.1]

Without --port the first free port from 8080 up is taken (any free one after
8099). The page needs no special headers (the build uses no threads, so it
needs no cross-origin isolation); it gets the ones any static host gives:
the right types (application/wasm for the game), gzip where the browser
takes it, and no caching, so a new build is loaded at once. Only files
under DIR are served; anything else is 404. One line a request goes to
stderr with --verbose.
"""

import argparse
import gzip
import http.server
import os
import socket
import sys
import threading

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".json": "application/json",
}
COMPRESSED = {".html", ".js", ".wasm", ".data", ".json", ".svg"}


class Handler(http.server.BaseHTTPRequestHandler):
    root = "."
    verbose = False
    gz_cache = {}  # path -> (mtime, size, gzipped bytes)
    gz_lock = threading.Lock()

    def log_message(self, fmt, *args):
        if self.verbose:
            sys.stderr.write("serve: " + (fmt % args) + "\n")

    def resolve(self):
        path = self.path.split("?", 1)[0].split("#", 1)[0]
        if path.endswith("/"):
            path += "index.html"
        try:
            from urllib.parse import unquote

            path = unquote(path)
        except ValueError:
            return None
        full = os.path.realpath(os.path.join(self.root, path.lstrip("/")))
        if full != self.root and not full.startswith(self.root + os.sep):
            return None  # outside the served folder ("..", links)
        return full if os.path.isfile(full) else None

    def body(self, full, ext):
        with open(full, "rb") as f:
            raw = f.read()
        accepts = "gzip" in (self.headers.get("Accept-Encoding") or "")
        if not accepts or ext not in COMPRESSED:
            return raw, None
        st = os.stat(full)
        with self.gz_lock:
            hit = self.gz_cache.get(full)
            if hit and hit[0] == st.st_mtime_ns and hit[1] == st.st_size:
                return hit[2], "gzip"
        packed = gzip.compress(raw, 6)
        with self.gz_lock:
            self.gz_cache[full] = (st.st_mtime_ns, st.st_size, packed)
        return packed, "gzip"

    def serve(self, send_body):
        full = self.resolve()
        if not full:
            self.send_error(404, "no such file")
            return
        ext = os.path.splitext(full)[1].lower()
        data, encoding = self.body(full, ext)
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(ext, "application/octet-stream"))
        self.send_header("Content-Length", str(len(data)))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Cache-Control", "no-cache")
        self.send_header("X-Content-Type-Options", "nosniff")
        self.end_headers()
        if send_body:
            self.wfile.write(data)

    def do_GET(self):
        self.serve(True)

    def do_HEAD(self):
        self.serve(False)


def bind(host, port):
    """A server on the given port, or on the first free one from 8080."""
    if port is not None:
        return http.server.ThreadingHTTPServer((host, port), Handler)
    for p in list(range(8080, 8100)) + [0]:
        try:
            return http.server.ThreadingHTTPServer((host, p), Handler)
        except OSError:
            continue
    raise OSError("no free port")


def main():
    ap = argparse.ArgumentParser(description="Serve the web build on this machine.")
    ap.add_argument("dir", help="the build folder (build-web)")
    ap.add_argument("--port", type=int, help="port (default: the first free from 8080)")
    ap.add_argument("--host", default="127.0.0.1", help="address to listen on (default 127.0.0.1)")
    ap.add_argument("--verbose", action="store_true", help="one line per request on stderr")
    a = ap.parse_args()
    root = os.path.realpath(a.dir)
    if not os.path.isfile(os.path.join(root, "index.html")):
        sys.exit(f"serve: no web build in {a.dir} (./do web builds it)")
    if a.port is not None and not 0 <= a.port <= 65535:
        sys.exit(f"serve: --port needs a port number 0..65535, not {a.port}")
    Handler.root = root
    Handler.verbose = a.verbose
    try:
        server = bind(a.host, a.port)
    except OSError as e:
        sys.exit(f"serve: cannot listen on {a.host}:{a.port if a.port is not None else '8080-8099'}: {e}")
    host, port = server.server_address[:2]
    shown = f"[{host}]" if ":" in host else host
    print(f"serving {a.dir} at http://{shown}:{port}/ (Ctrl-C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    socket.setdefaulttimeout(60)
    main()
