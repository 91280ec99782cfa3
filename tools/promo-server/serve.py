#!/usr/bin/env python3
"""A catalogue server for trying the game's promoters by hand: serves a folder (site/ beside this
file unless --folder says otherwise) on 127.0.0.1 only. In the .json files "{base}" is replaced by
the server's own address, so a catalogue's IconUrl points back at this server whatever its port.

    python3 tools/promo-server/serve.py --port 8765
    build/src/washtown prefs set PromoMoreAppsUrl string http://127.0.0.1:8765/more-apps.json
"""
import argparse
import functools
import http.server
import os

HERE = os.path.dirname(os.path.abspath(__file__))


class Handler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        path = self.translate_path(self.path)
        if not path.endswith(".json") or not os.path.isfile(path):
            return super().send_head()
        with open(path, encoding="utf-8") as f:
            base = "http://%s:%d" % self.server.server_address[:2]
            body = f.read().replace("{base}", base).encode("utf-8")
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
        return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=8765)
    parser.add_argument("--folder", default=os.path.join(HERE, "site"))
    args = parser.parse_args()
    handler = functools.partial(Handler, directory=os.path.abspath(args.folder))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    print("serving %s on http://127.0.0.1:%d/" % (args.folder, server.server_address[1]), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
