"""The benchmarks' side of a language server session: the server started on
pipes, messages framed to it, and its messages read until one matches."""
import json
import os
import subprocess


class endpoint:
    """One side of a session: a language server on pipes."""

    def __init__(self, command, work):
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LC_ALL": "C.UTF-8", "HOME": str(work)}
        self.process = subprocess.Popen(command, cwd=work, env=env, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.pending = b""

    def send(self, message):
        message["jsonrpc"] = "2.0"
        body = json.dumps(message).encode()
        self.process.stdin.write(b"Content-Length: %d\r\n\r\n" % len(body) + body)
        self.process.stdin.flush()

    def wait(self, matches):
        while True:
            end = self.pending.find(b"\r\n\r\n")
            if end >= 0:
                size = int(self.pending[:end].split(b":")[1])
                if len(self.pending) >= end + 4 + size:
                    message = json.loads(self.pending[end + 4:end + 4 + size])
                    self.pending = self.pending[end + 4 + size:]
                    if message.get("method") and "id" in message:
                        self.send({"id": message["id"], "result": None})  # clangd's own requests
                    elif matches(message):
                        return message
                    continue
            chunk = os.read(self.process.stdout.fileno(), 1 << 20)
            if not chunk:
                raise SystemExit("the server ended")
            self.pending += chunk
