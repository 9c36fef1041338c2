#!/usr/bin/env python3
"""Start-up of the client as a whole process, measured from outside.

  startup.py FARMFIGHT [--runs N] [--window]

Start-up: from starting the process to the driver's answer after the login screen's first frame
(`frames 1`), headless (or in a window with --window, which needs a display: run under xvfb-run).
Memory: the client signs in against a small HTTP server answering the recorded replies of
bench/fixtures/routes.json, goes through the loading screen to the home screen, and its resident
memory (VmRSS) is read from /proc while it waits there. Prints one JSON object with the medians and
every run's figures.
"""
import argparse
import http.server
import json
import os
import pathlib
import statistics
import subprocess
import tempfile
import threading
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
EMPTY = b'{"success":1,"code":0,"message":"","data":null}'


def load_routes():
    table = json.loads((ROOT / "bench/fixtures/routes.json").read_text())
    routes = {}
    for path, reply in table.items():
        if path.startswith("_"):
            continue
        if isinstance(reply, str):
            routes[path] = (ROOT / "tests/fixtures/json" / reply).read_bytes()
        else:
            routes[path] = json.dumps(reply).encode()
    return routes


def serve(routes):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def answer(self):
            length = int(self.headers.get("Content-Length") or 0)
            if length:
                self.rfile.read(length)
            path = self.path.split("?", 1)[0]
            body = routes.get(path[len("/api/"):], EMPTY) if path.startswith("/api/") else EMPTY
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        do_GET = do_POST = do_PUT = answer

        def log_message(self, *args):
            pass

    class Server(http.server.ThreadingHTTPServer):
        daemon_threads = True

        def handle_error(self, request, client_address):
            pass  # a client that quits drops its kept-alive connections

    server = Server(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class Client:
    """The client on the driver's standard input, one answer line per command."""

    def __init__(self, binary, args, env):
        self.started = time.perf_counter()
        self.process = subprocess.Popen([binary, *args, "--drive", "-"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, env=env, text=True, bufsize=1)

    def send(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()
        answer = self.process.stdout.readline()
        if '"ok":true' not in answer:
            raise RuntimeError(f"{command}: {answer.strip() or 'no answer'}")
        return answer

    def quit(self):
        try:
            self.send("quit")
        finally:
            self.process.wait(timeout=20)


def rss_kib(pid):
    for line in pathlib.Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith("VmRSS:"):
            return int(line.split()[1])
    raise RuntimeError("no VmRSS")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("farmfight")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--window", action="store_true")
    options = parser.parse_args()

    server = serve(load_routes())
    work = tempfile.mkdtemp(prefix="ff-startup-")
    env = dict(os.environ, FARMFIGHT_API_URL=f"http://127.0.0.1:{server.server_port}/api/", FARMFIGHT_MQTT_PORT="1")
    mode = [] if options.window else ["--headless"]

    def args(run):
        return [*mode, "--mute", "--log-level", "error", "--prefs", f"{work}/prefs{run}.json", "--cache-dir",
                f"{work}/cache"]

    # One run first that is not counted: the program and its assets come into the page cache.
    starts, rss = [], []
    for run in range(options.runs + 1):
        client = Client(options.farmfight, args(run), env)
        client.send("frames 1")
        elapsed = time.perf_counter() - client.started
        client.quit()
        if run > 0:
            starts.append(elapsed * 1000)
    for run in range(options.runs):
        client = Client(options.farmfight, args(100 + run) + ["--fixed-step"], env)
        client.send("type UF_Input ann")
        client.send("type PF_Input bench-pass")
        client.send("tap Login_Button")
        client.send("until scene HomeScene 20")
        client.send("wait 1")  # the home screen's own requests and first frames
        rss.append(rss_kib(client.process.pid) / 1024)
        client.quit()
    server.shutdown()
    print(json.dumps({"mode": "window" if options.window else "headless", "startup_ms": statistics.median(starts),
                      "rss_mb": statistics.median(rss), "startup_runs_ms": [round(s, 1) for s in starts],
                      "rss_runs_mb": [round(r, 1) for r in rss]}))


if __name__ == "__main__":
    main()
