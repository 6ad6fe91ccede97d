#!/usr/bin/env python3
"""The speed figures of Z210_Scpi on the simulated bench (run by hand, never a test).

    bench/scpi_figures.py [build/scpi/server/Z210_Scpi] [--seconds S]

Starts the server on a free loopback port and a bench of one board (real time) and prints:
  - *IDN? round trips per second on one connection (a plain socket client: one query, wait for its
    line, the next; goal at least 2,000 per second), and over VXI-11 (a minimal ONC RPC client on the
    core channel's port from the log: device_write, then device_read);
  - the cost of measuring queries beyond their record time (MEASure:VOLTage:DC? of 4 channels,
    records of 0.1 s and 0.5 s, sum and spectrum methods, with the outputs off and on; goal: record
    time plus at most 50 ms, with the outputs on at most 5 ms, since they play on through the
    measurement): median and maximum of the excess over 10 queries;
  - the server's CPU while idle: its user and system time from /proc/PID/stat over S seconds with one
    client connected and nothing asked, as a share of one core (goal 0).
"""
import argparse
import os
import re
import signal
import socket
import statistics
import struct
import subprocess
import sys
import tempfile
import time

BENCH = "[bench]\nspeed = 1\nboards = 1\nmodules = 0\n"


def start(program):
    folder = tempfile.TemporaryDirectory(prefix="z210scpi_figures")
    config = os.path.join(folder.name, "bench.ini")
    with open(config, "w") as file:
        file.write(BENCH)
    log = open(os.path.join(folder.name, "server.log"), "w+b")
    env = dict(os.environ, Z210_SIM_CONFIG=config)
    env.pop("Z210_API_LIBRARY", None)
    process = subprocess.Popen([program, "--port", "0"], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=log, env=env)
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        log.seek(0)
        found = re.search(r"слушает 127\.0\.0\.1:(\d+)", log.read().decode("utf-8", "replace"))
        if found:
            return process, int(found.group(1)), folder, log
        if process.poll() is not None:
            break
        time.sleep(0.02)
    process.kill()
    log.seek(0)
    sys.exit("the server did not start:\n" + log.read().decode("utf-8", "replace"))


class Client:
    def __init__(self, port):
        self.connection = socket.create_connection(("127.0.0.1", port), timeout=60)
        self.connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self.pending = b""

    def write(self, line):
        self.connection.sendall(line.encode() + b"\n")

    def query(self, line):
        self.write(line)
        while b"\n" not in self.pending:
            chunk = self.connection.recv(65536)
            if not chunk:
                sys.exit("the server closed the connection")
            self.pending += chunk
        answer, self.pending = self.pending.split(b"\n", 1)
        return answer.decode()


class Vxi11Client:
    """One link on the VXI-11 core channel: just enough ONC RPC for write and read."""

    def __init__(self, port):
        self.connection = socket.create_connection(("127.0.0.1", port), timeout=60)
        self.connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self.xid = 0
        name = b"inst0"
        error, self.link = struct.unpack(">iI", self.call(10, struct.pack(">iII", 0, 0, 0) + self.opaque(name))[:8])
        if error:
            sys.exit("create_link: error %d" % error)

    @staticmethod
    def opaque(data):
        return struct.pack(">I", len(data)) + data + b"\0" * (-len(data) % 4)

    def call(self, procedure, arguments):
        self.xid += 1
        record = struct.pack(">6I4I", self.xid, 0, 2, 0x0607AF, 1, procedure, 0, 0, 0, 0) + arguments
        self.connection.sendall(struct.pack(">I", 0x80000000 | len(record)) + record)
        reply = b""
        while True:
            while len(reply) < 4:
                reply += self.receive()
            length = struct.unpack(">I", reply[:4])[0] & 0x7FFFFFFF
            while len(reply) < 4 + length:
                reply += self.receive()
            return reply[4 + 24:4 + length]  # after xid, type, status, verifier and accept status

    def receive(self):
        chunk = self.connection.recv(65536)
        if not chunk:
            sys.exit("the server closed the VXI-11 connection")
        return chunk

    def query(self, line):
        self.call(11, struct.pack(">4I", self.link, 10000, 0, 8) + self.opaque(line.encode() + b"\n"))
        results = self.call(12, struct.pack(">5Ii", self.link, 65536, 10000, 0, 0, 0))
        error, _, length = struct.unpack(">iiI", results[:12])
        if error:
            sys.exit("device_read: error %d" % error)
        return results[12:12 + length].decode()


def round_trips(client):
    """*IDN? queries per second over 3 s."""
    client.query("*IDN?")
    count, started = 0, time.perf_counter()
    while time.perf_counter() - started < 3.0:
        client.query("*IDN?")
        count += 1
    return count / (time.perf_counter() - started)


def record_seconds(method, aperture, frame_hz=100e3):
    """A record's time: the aperture, or with the spectrum method the first power of two of samples
    lasting it (4 channels at 400 kHz: 100 kHz each)."""
    if method == "SUM":
        return aperture
    samples = 1
    while samples < aperture * frame_hz:
        samples *= 2
    return samples / frame_hz


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as file:
        fields = file.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program", nargs="?", default="build/scpi/server/Z210_Scpi")
    parser.add_argument("--seconds", type=float, default=10.0, help="idle CPU over this time")
    options = parser.parse_args()
    process, port, folder, log = start(options.program)
    try:
        client = Client(port)
        print("*IDN? round trips: %.0f per second (goal >= 2000)" % round_trips(client))
        log.seek(0)
        vxi11 = re.search(r"VXI-11 слушает 127\.0\.0\.1:(\d+)", log.read().decode("utf-8", "replace"))
        if vxi11:
            link = Vxi11Client(int(vxi11.group(1)))
            print("*IDN? round trips over VXI-11: %.0f per second" % round_trips(link))
            link.connection.close()

        client.write("*RST;:VOLT:MODE SING;:SAMP:RATE 400 kHz;:SOUR1:VOLT 1")
        for outputs in ("OFF", "ON"):
            client.write("OUTP1 " + outputs)
            client.query("*OPC?")
            for method in ("SUM", "FFT"):
                for aperture in (0.1, 0.5):
                    client.write("VOLT:METH %s;:APER %g" % (method, aperture))
                    client.query("MEAS:VOLT:DC? (@1:4)")  # the first one makes the run's tables
                    excess = []
                    for _ in range(10):
                        began = time.perf_counter()
                        client.query("MEAS:VOLT:DC? (@1:4)")
                        excess.append(time.perf_counter() - began - record_seconds(method, aperture))
                    print("MEAS:VOLT:DC?, outputs %-3s %s %.1f s record: excess median %5.1f ms, max %5.1f ms "
                          "(goal <= %d ms)" % (outputs, method, aperture, statistics.median(excess) * 1e3,
                                               max(excess) * 1e3, 5 if outputs == "ON" else 50))
        client.write("OUTP1 OFF")
        client.query("*OPC?")

        time.sleep(1.0)
        before = cpu_seconds(process.pid)
        time.sleep(options.seconds)
        used = cpu_seconds(process.pid) - before
        print("idle CPU over %.0f s: %.4f of one core (goal 0)" % (options.seconds, used / options.seconds))
    finally:
        process.send_signal(signal.SIGTERM)
        code = process.wait(timeout=30)
        log.close()
        folder.cleanup()
        print("exit code after SIGTERM: %d" % code)


if __name__ == "__main__":
    main()
