"""Z210_Scpi as a child process on a simulated bench, for the end-to-end tests.

The server listens on a free loopback port it picks itself (--port 0) and names it in its log;
every wait here is bounded. The program comes from the environment variable Z210_SCPI_PROGRAM.
"""
import os
import re
import signal
import socket
import subprocess
import tempfile
import time
import unittest

import pyvisa

PROGRAM = os.environ.get("Z210_SCPI_PROGRAM", "Z210_Scpi")
PATIENCE = 30.0  # seconds: the guard of every wait
PORT_LINE = re.compile(r"^\S+ \S+ Z210_Scpi: слушает \S*:(\d+)", re.MULTILINE)
VXI11_PORT_LINE = re.compile(r"VXI-11 слушает \S*:(\d+)")
CONNECTED = re.compile(r"клиент \d+ подключён")
DISCONNECTED = re.compile(r"клиент \d+ отключ")


def wait_until(condition, what, patience=PATIENCE):
    deadline = time.monotonic() + patience
    while not condition():
        if time.monotonic() > deadline:
            raise AssertionError("no " + what + " within %.0f s" % patience)
        time.sleep(0.02)


class ScpiServer:
    """The server on a bench described by `bench` (a Z210_SIM_CONFIG text; None: the default bench),
    with its VXI-11 channel when `vxi11` (then it registers with rpcbind, so only one such server
    runs at a time)."""

    def __init__(self, bench=None, args=(), vxi11=False):
        self._dir = tempfile.TemporaryDirectory(prefix="z210scpi")
        env = dict(os.environ)
        env.pop("Z210_API_LIBRARY", None)
        env.pop("Z210_SIM_CONFIG", None)
        if bench is not None:
            path = os.path.join(self._dir.name, "bench.ini")
            with open(path, "w", encoding="utf-8") as file:
                file.write(bench)
            env["Z210_SIM_CONFIG"] = path
        self.log_path = os.path.join(self._dir.name, "server.log")
        self._log = open(self.log_path, "wb")
        self.process = subprocess.Popen([PROGRAM, "--port", "0", *([] if vxi11 else ["--no-vxi11"]), *args], stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=self._log, env=env)
        self._manager = pyvisa.ResourceManager("@py")
        self._resources = []
        self.port = None
        self.vxi11_port = None
        wait_until(lambda: self._port_listed() or self.process.poll() is not None, "port in the log")
        if self.port is None:
            raise AssertionError("the server ended: " + self.log())
        if vxi11:
            found = VXI11_PORT_LINE.search(self.log())
            if not found:
                raise AssertionError("no VXI-11 port in the log: " + self.log())
            self.vxi11_port = int(found.group(1))

    def _port_listed(self):
        found = PORT_LINE.search(self.log())
        if found:
            self.port = int(found.group(1))
        return self.port is not None

    def log(self):
        with open(self.log_path, encoding="utf-8", errors="replace") as file:
            return file.read()

    def wait_for_log(self, text):
        wait_until(lambda: text in self.log(), "'" + text + "' in the log")

    def open(self, timeout_ms=15000):
        """A pyvisa session as a lab script opens it."""
        resource = self._manager.open_resource("TCPIP0::127.0.0.1::%d::SOCKET" % self.port,
                                               read_termination="\n", write_termination="\n",
                                               timeout=timeout_ms)
        # pyvisa's default ASCII decoding: every response must be 7-bit ASCII.
        self._resources.append(resource)
        return resource

    def open_instr(self, timeout_ms=15000):
        """A pyvisa session over VXI-11, found through the portmapper as pyvisa-py finds it."""
        resource = self._manager.open_resource("TCPIP0::127.0.0.1::inst0::INSTR", timeout=timeout_ms)
        self._resources.append(resource)
        return resource

    def connect(self):
        """A plain socket, for bytes no VISA library would send."""
        connection = socket.create_connection(("127.0.0.1", self.port), timeout=PATIENCE)
        return connection

    def close_clients(self):
        """Closes the pyvisa sessions opened so far (the server takes 4 at a time)."""
        for resource in self._resources:
            try:
                resource.close()
            except pyvisa.Error:
                pass
        self._resources = []
        wait_until(lambda: len(CONNECTED.findall(self.log())) == len(DISCONNECTED.findall(self.log())),
                   "the clients gone")

    def stop(self):
        """SIGTERM; the exit code. The log stays readable as final_log."""
        self.close_clients()
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
        try:
            return self.process.wait(timeout=PATIENCE)
        finally:
            self._close()

    def _close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self._manager.close()
        self._log.close()
        self.final_log = self.log()
        self._dir.cleanup()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        if self.process.poll() is None or not self._log.closed:
            self.stop()


def read_line(connection):
    """One response line from a plain socket (without its line feed)."""
    data = b""
    while not data.endswith(b"\n"):
        chunk = connection.recv(65536)
        if not chunk:
            raise AssertionError("connection closed after %r" % data)
        data += chunk
    return data[:-1].decode("utf-8")


def errors(resource):
    """The codes in the connection's error queue, emptied."""
    codes = []
    for _ in range(25):
        code = int(resource.query("SYST:ERR?").split(",")[0])
        if code == 0:
            return codes
        codes.append(code)
    return codes


def numbers(text):
    return [float(value) for value in text.split(",")]


class ServerTestCase(unittest.TestCase):
    """Tests that share one server on the bench BENCH (a Z210_SIM_CONFIG text; None: the default
    bench); each test's clients are closed after it, and the server must end with exit code 0."""

    BENCH = None

    @classmethod
    def setUpClass(cls):
        cls.server = ScpiServer(cls.BENCH)

    def tearDown(self):
        self.server.close_clients()

    @classmethod
    def tearDownClass(cls):
        code = cls.server.stop()
        assert code == 0, "exit code %d: %s" % (code, cls.server.final_log)
