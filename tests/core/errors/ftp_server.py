#!/usr/bin/python3
"""A throw-away FTP server on 127.0.0.1 for the upload tests.

Usage: ftp_server.py DIR USER PASSWORD
Prints the port it listens on, then serves until killed (or for 60 seconds at most).
"""
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    folder, user, password = sys.argv[1:4]
    auth = DummyAuthorizer()
    auth.add_user(user, password, folder, perm="elradfmw")
    handler = FTPHandler
    handler.authorizer = auth
    handler.passive_ports = None
    server = FTPServer(("127.0.0.1", 0), handler)
    print(server.address[1], flush=True)
    threading.Timer(60, server.close_all).start()
    server.serve_forever(timeout=0.5, blocking=True)


if __name__ == "__main__":
    main()
