"""FTP server for the launcher tests: serves ROOT to USER/PASSWORD on 127.0.0.1.

Prints the port the kernel picked, then one line "RETR <path relative to ROOT>"
for every file sent. Ends when its standard input closes, so it never outlives
the test that started it.
"""
import logging
import os
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    root, user, password = sys.argv[1:4]
    root = os.path.realpath(root)
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, root, perm="elr")

    class Handler(FTPHandler):
        def on_file_sent(self, file):
            print("RETR " + os.path.relpath(file, root), flush=True)

    Handler.authorizer = authorizer
    Handler.banner = "test server ready"
    # A refused login is answered at once, not after the usual 3 s delay.
    Handler.auth_failed_timeout = 0.01
    logging.getLogger("pyftpdlib").setLevel(logging.CRITICAL)
    server = FTPServer(("127.0.0.1", 0), Handler)
    print(server.address[1], flush=True)

    def watch_stdin():
        sys.stdin.read()
        os._exit(0)

    threading.Thread(target=watch_stdin, daemon=True).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
