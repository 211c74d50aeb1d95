"""A second SOAP stack against the repository server.

Installs the build into a scratch prefix, loads the installed service
description with Python zeep (Debian's python3-zeep), points it at a fresh
repository server on loopback and drives a session through it: login,
isLoggedIn, findByPath, createModelObject and logout, checking every answer.
zeep builds its requests and reads the answers only from the WSDL and its
schemas, so a description that differs from the wire fails here.

Arguments: --cmake CMAKE --build-dir DIR --server BINARY --work DIR
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import threading
import unittest
import urllib.parse

try:
    import requests
    import zeep
    import zeep.exceptions
    import zeep.transports
except ImportError as error:
    sys.exit(f"python3-zeep is needed for this test ({error}); ./run installs it")

SERVICE = "{http://ostrell.example.com/ostrell/}OstrellBinding"
READY_PREFIX = "listening on "
ADMIN, ADMIN_PASSWORD, WORKSPACE = "root", "tern509", "Default"
START_TIMEOUT_S = 30


def install_wsdl(cmake, build_dir, work):
    prefix = os.path.join(work, "prefix")
    subprocess.run([cmake, "--install", build_dir, "--prefix", prefix],
                   check=True, stdout=subprocess.DEVNULL)
    wsdl = os.path.join(prefix, "share", "vtxdb", "OstrellBinding.wsdl")
    if not os.path.isfile(wsdl):
        sys.exit(f"not installed: {wsdl}")
    return wsdl


class RepositoryServer:
    """The stand-in server on a free loopback port with a fresh data folder."""

    def __init__(self, binary, work):
        data = os.path.join(work, "data")
        self.process = subprocess.Popen(
            [binary, "--data", data, "--bind", "127.0.0.1", "--port", "0",
             "--password-ops", "1", "--password-mem-kib", "8"],
            stdout=subprocess.PIPE, text=True)
        self.url = self._wait_ready()

    def _wait_ready(self):
        line = []
        reader = threading.Thread(target=lambda: line.append(self.process.stdout.readline()))
        reader.start()
        reader.join(START_TIMEOUT_S)
        if not line or not line[0].startswith(READY_PREFIX):
            self.stop()
            sys.exit(f"the server did not report readiness: {line!r}")
        return line[0][len(READY_PREFIX):].strip()

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        return self.process.returncode


class ZeepSessionTest(unittest.TestCase):
    wsdl = None
    server = None

    @classmethod
    def setUpClass(cls):
        # Loopback only: no proxy from the environment, nothing fetched.
        session = requests.Session()
        session.trust_env = False
        client = zeep.Client(cls.wsdl, transport=zeep.transports.Transport(session=session))
        cls.service = client.create_service(SERVICE, cls.server.url)

    def login(self):
        return self.service.login(username=ADMIN, password=ADMIN_PASSWORD, domain=WORKSPACE)

    def is_logged_in(self):
        return self.service.isLoggedIn(username=ADMIN, workspace=WORKSPACE, sessionId="")

    def test_session_lifecycle_through_the_installed_description(self):
        self.assertIs(self.is_logged_in(), False)
        with self.assertRaises(zeep.exceptions.Fault) as refused:
            self.service.findByPath("/Repository")
        self.assertTrue(refused.exception.message.startswith("not logged in"),
                        refused.exception.message)
        self.assertTrue(refused.exception.code.endswith("Client"), refused.exception.code)

        answer = self.login()
        self.assertEqual(answer.activeUri, self.server.url)
        self.assertEqual(answer.xferAction, 0)
        self.assertEqual(answer.svcHostPort, urllib.parse.urlsplit(self.server.url).port)
        self.assertIs(self.is_logged_in(), True)

        top = self.service.findByPath("/Repository")
        self.assertEqual((top.name, top.parent, top.path, top.folder, top.file),
                         ("Repository", "/", "/Repository", True, False))
        self.assertIn("read", top.allowedActions)

        created = self.service.createModelObject(
            name="Interop", parent="/Repository", path="/Repository/Interop",
            typeName="Folder", folder=True, file=False)
        self.assertEqual(created, "/Repository/Interop")
        made = self.service.findByPath("/Repository/Interop")
        self.assertEqual((made.name, made.parent, made.typeName, made.folder),
                         ("Interop", "/Repository", "Folder", True))
        self.assertIn("Interop", self.service.findByPath("/Repository").childNames)
        with self.assertRaises(zeep.exceptions.Fault):
            self.service.createModelObject(
                name="Interop", parent="/Repository", path="/Repository/Interop",
                typeName="Folder", folder=True, file=False)
        with self.assertRaises(zeep.exceptions.Fault):
            self.service.findByPath("/Repository/Missing")

        self.assertIs(self.service.logout(0), True)
        self.assertIs(self.is_logged_in(), False)
        self.assertIs(self.service.logout(0), False)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cmake", required=True)
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--server", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()

    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    ZeepSessionTest.wsdl = install_wsdl(args.cmake, args.build_dir, args.work)
    ZeepSessionTest.server = RepositoryServer(args.server, args.work)
    try:
        result = unittest.main(argv=[sys.argv[0], "-v"], exit=False).result
    finally:
        status = ZeepSessionTest.server.stop()
    if status != 0:
        sys.exit(f"the server ended with status {status}")
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
